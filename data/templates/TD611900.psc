; Temperature-compensated pressure test: pressure and temperature curves from the curve block
ADDRESS
NL
SIZE 12 'B'
M1.1 L 110
M1.2 R 70
NL
SIZE 10
M1.3 L 60
M1.12 L 110
M1.4 L 110
NL
NL
RDF 70 25 20 1 0
NL
MDIAG 25 150 1 140 45
MDIAG 25 215 2 140 30
FOOT
