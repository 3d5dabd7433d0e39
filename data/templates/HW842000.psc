; Messwertdiagramm of the HW8000 family, every record format.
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
; quantity, measuring time and sample count, then the recorded curve
RDF 90 40 50 1 1
NL
MDIAG 30 170 1 140 60
; the foot below the diagram and its time axis
YPOS 240
FOOT
