DATA LIST LIST /age (F3.0) income (F8.2) rate (F5.1) low (F3.0) high (F3.0) plain (F3.0) sex (A2) town (A12).
BEGIN DATA
23 1200.50 1.5 -3 95 1 "f" "Kiel"
98 -1 2.5 0 100 2 "NA" "none"
99 99999.99 -0.5 4 7 3 "m" "unknown"
END DATA.
MISSING VALUES age (98, 99) income (-1, -2, 99999.99) rate (1 THRU 2.5, -0.5)
  low (LOWEST THRU 0) high (90 THRU HIGHEST) sex ("NA", "DK") town ("unknown", "none").
EXPORT OUTFILE="spss-missing.por".
SAVE OUTFILE="spss-missing.sav".
