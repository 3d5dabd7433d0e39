; Hold test: start and end pressure, times, the 18 intermediate pressures as a curve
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
TDIAG 25 170 5
FOOT
