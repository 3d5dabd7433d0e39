; Sichtprüfung of the TD6 family, every record format.
SIZE 14 'B'
M1.1 L 180
NL
SIZE 10
TEXT L 30 '@MESSDATUM'
M1.2 L 60
TEXT L 30 '@MESSNUMMER'
M1.MESSNR L 60
NL
TEXT L 30 '@MESSGERAET'
M1.TYPNAME L 60
TEXT L 30 '@SERIENNUMMER'
M1.3 L 60
NL
NL
ADDRESS
SIZE 12 'B'
TEXT L 180 '@MESSWERTE'
NL
SIZE 10
; verdict and the two comment lines typed at the instrument, left-aligned
B2.1 L 50
T2.1 L 130
NL
B2.2 L 50
T2.2 L 130
NL
B2.3 L 50
T2.3 L 130
NL
FOOT
