DATA LIST LIST /id (F3.0) score (F8.3) big (F12.0) name (A12).
BEGIN DATA
1 2.5 3000000000 "Anna"
2 -0.125 -7 "Bob"
3 . 123456789012 "Christopher"
4 1e10 0 ""
END DATA.
VARIABLE LABELS score "Test score (points)" name "First name".
VALUE LABELS id 1 "one" 2 "two" /name "Anna" "the first".
MISSING VALUES name ("Bob").
MISSING VALUES score (-99).
DOCUMENT A small file for the tests.
EXPORT OUTFILE="small.por".
SAVE OUTFILE="small.sav".
SAVE OUTFILE="small-plain.sav" /UNCOMPRESSED.
