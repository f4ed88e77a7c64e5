' Must give 2 passed and 4 failed: a failed check, values that differ only in type (twice), and
' a run-time error, which ends the script.
Host.Check True, "passes"
Host.Check False, "a failed check is counted"
Host.Equal "1", 1, "a string is not a number"
Host.Equal True, -1, "a boolean is not a number"
Host.Equal 1, 1, "passes"
Dim x: x = 1 / 0
Host.Check True, "not reached after the error"
