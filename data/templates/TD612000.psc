; Sichtprüfung (kind 120, every record format)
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
; verdict and the two comment lines typed at the instrument, left-aligned
B2.1 L 50
T2.1 L 120
NL
B2.2 L 50
T2.2 L 120
NL
B2.3 L 50
T2.3 L 120
NL
NL
M1.10 L 180
FOOT
