; Pressure test with nominal pressure and the curve from its data blocks
; The list of values is short: the curve goes below it on the first page.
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
; every row, those without a reading too
RDF 90 40 50 1 1
NL
MDIAG 25 181 1 140 35
YPOS 222
XPOS 0
FOOT
