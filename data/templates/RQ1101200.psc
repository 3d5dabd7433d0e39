; Brennerdiagnose LMG (kind 12, every record format)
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
; every printed value row, with "---" rows left out
RDF 70 30 20 1 0
NL
M1.10 L 180
FOOT
