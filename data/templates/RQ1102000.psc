; Sichtprüfung (kind 20, every record format)
ADDRESS
NL
SIZE 12 'B'
M1.1 L 120
NL
SIZE 10
M1.2 L 40
M1.11 L 80
NL
NL
; verdict and the two comment lines typed at the instrument
RDF 50 110 1 1 0
NL
M1.10 L 180
FOOT
