; Flue-gas measurement of the HW8 family with CO and ring-gap readings.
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
; The values in two columns side by side, so that the report with its
; remarks and signature fits one page. Every height is fixed, as on a
; printed form: both columns begin at the same height, the foot below the
; longer one.
YPOS 107
SIZE 12 'B'
TEXT L 180 '@MESSWERTE'
NL
SIZE 9 'B'
TEXT L 40 '@MESSGROESSE'
TEXT R 32 '@WERT'
TEXT L 20 '@EINHEIT'
TEXT L 40 '@MESSGROESSE'
TEXT R 32 '@WERT'
TEXT L 16 '@EINHEIT'
NL
LINEH 180
YPOS 117
SIZE 9 'B'
TEXT L 88 '@ALLGEMEIN'
NL
SIZE 9
RDFS 1 3 0 40 32 16 0 1
NL
SIZE 9 'B'
TEXT L 88 '@ABGASWERTE'
NL
SIZE 9
RDFS 4 21 0 40 32 16 0 1
YPOS 117
SIZE 9 'B'
XPOS 92
TEXT L 88 '@WEITEREWERTE'
NL
SIZE 9
RDFS 22 29 92 40 32 16 0 1
NL
SIZE 9
RDFS 30 39 92 40 32 16 0 1
NL
SIZE 9
RDFS 40 44 92 40 32 16 0 1
NL
SIZE 9
RDFS 45 999 92 40 32 16 0 1
YPOS 213
XPOS 0
FOOT
