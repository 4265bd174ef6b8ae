# Grindo Molax - the form of the title and game tune.
# section NAME BARS groove LEVEL [fill]   (a name met again repeats that section)
# ending BARS

section intro 2 groove 20 fill
section theme 8 groove 45 fill
section theme 8 groove 45 fill
section drive 8 groove 75 fill
section theme 8 groove 45 fill
ending 1
