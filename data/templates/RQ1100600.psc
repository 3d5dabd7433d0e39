; Ring-gap measurement of the combustion air (RQ110), every record version.
; The sections together cover every row number, so every value row is printed.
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
SIZE 10 'B'
TEXT L 90 '@MESSGROESSE'
TEXT R 40 '@WERT'
TEXT L 50 '@EINHEIT'
NL
LINEH 180
SIZE 10
RDFS 1 999 0 90 40 50 1 1
FOOT
