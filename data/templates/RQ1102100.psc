; Checkliste (kind 21, every record format)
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
; every item of the checklist, unanswered ones as "---"
RDF 120 30 1 1 1
NL
M1.10 L 180
FOOT
