quakes.zoo
1 plain.txt 1 0 1 0
2 absent.dat 1 0 1 0
9 vars.txt 2 0 10 0
