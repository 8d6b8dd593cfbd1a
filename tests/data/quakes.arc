quakes.zoo
1 quakes.dat 1 26 1000 5
2 kinds.dat 1 0 700 3
9 vars.txt 2 0 10 0
