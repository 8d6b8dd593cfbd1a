#pragma once

// The handlers of the matrix words, by the file that holds them. To add a word, declare its handler here and
// give it a row in words.cpp.

#include "matrix/call.h"

namespace zub::matrix {

// definitions.cpp
Status mdef(Call& call);     ///< mdef: a matrix from numbers, a file or the data matrix
Status mdeff(Call& call);    ///< mdeff: a matrix of the size of a file
Status m_mdefb(Call& call);  ///< mdefb: a block of the data matrix
Status m_nvar(Call& call);   ///< mnvar: the data matrix from a matrix

// generators.cpp
Status m_mdefc(Call& call);  ///< mdefc: a constant matrix
Status m_mdefi(Call& call);  ///< mdefi: ones on the diagonal
Status m_num(Call& call);    ///< mnum: an arithmetic sequence
Status m_brr(Call& call);    ///< mbrr: a design for balanced repeated replication
Status m_expr(Call& call);   ///< mexpr: the value of an expression
Status m_expr1(Call& call);  ///< mexpr1: the same, group by group
Status m_setv(Call& call);   ///< msetv: sets one element

// listing.cpp
Status m_print(Call& call);  ///< mpr and its variants
Status mat_info();           ///< mdef alone: lists the matrices
Status mfree(Call& call);    ///< mfree: deletes one matrix or all

// arithmetic.cpp
Status m_cent(Call& call);    ///< mcent: centres the columns
Status m_stand(Call& call);   ///< mstand: standardises them
Status m_dcent(Call& call);   ///< mdcent: double centring of the squares
Status m_scal1(Call& call);   ///< mscal1: scales a vector to the sum 1
Status m_transp(Call& call);  ///< mtransp: the transpose
Status m_cross(Call& call);   ///< mcross: A'A
Status m_mul(Call& call);     ///< mmul: a chained product
Status m_mkp(Call& call);     ///< mkp: the Kronecker product
Status m_nrow(Call& call);    ///< mnrow: the number of rows
Status m_ncol(Call& call);    ///< mncol: the number of columns
Status m_norm(Call& call);    ///< mnorm: the largest magnitude
Status m_norm1(Call& call);   ///< mnorm1: the sum of magnitudes
Status m_norm2(Call& call);   ///< mnorm2: the root of the sum of squares

// diagonals.cpp
Status m_diag(Call& call);   ///< mdiag: the diagonal matrix of a vector
Status m_diagd(Call& call);  ///< mdiagd: the diagonal as a vector
Status m_drow(Call& call);   ///< mdrow: the diagonal matrix of the row sums
Status m_dcol(Call& call);   ///< mdcol: that of the column sums
Status m_trace(Call& call);  ///< mtrace: the sum of the diagonal
Status m_invd(Call& call);   ///< minvd: the reciprocals of the diagonal
Status m_sqrt(Call& call);   ///< msqrtd: its square roots
Status m_sqrti(Call& call);  ///< msqrti: their reciprocals

// rearranging.cpp
Status m_cath(Call& call);   ///< mcath: side by side
Status m_catv(Call& call);   ///< mcatv: one above the other
Status m_dsum(Call& call);   ///< mdsum: the direct sum
Status m_mtrim(Call& call);  ///< mtrim: cuts or pads the borders
Status m_srow(Call& call);   ///< msrow: selects rows
Status m_scol(Call& call);   ///< mscol: selects columns
Status m_sort(Call& call);   ///< msort: sorts the rows
Status m_sort1(Call& call);  ///< msort1: and drops repetitions
Status m_rank(Call& call);   ///< mrank: the sorting order

// redistribution.cpp
Status m_wvec(Call& call);   ///< mwvec: weighted means of the later elements
Status m_wvec1(Call& call);  ///< mwvec1: those of the elements with a larger key
Status m_ple(Call& call);    ///< mple: the product-limit estimate

// intervals.cpp
Status m_midf(Call& call);   ///< midf: bounds and even spread of the distribution function of intervals
Status m_midf1(Call& call);  ///< midf1: the even spread at the lower bounds
Status m_midf2(Call& call);  ///< midf2: the mean of the even spread beyond each lower bound
Status m_midf3(Call& call);  ///< midf3: the means of the bounds within each interval

// decompositions.cpp
Status m_chol(Call& call);  ///< mchol: the Cholesky factor
Status m_invs(Call& call);  ///< minvs: the inverse of a positive definite matrix
Status m_ginv(Call& call);  ///< mginv: the generalised inverse
Status m_svd(Call& call);   ///< msvd: the singular values
Status m_svd1(Call& call);  ///< msvd1: with the singular vectors
Status m_mevs(Call& call);  ///< mevs: the eigensystem of a symmetric matrix
Status m_mev(Call& call);   ///< mev: that of any square matrix

/// Reports that singular values or symmetric eigenvalues could not be found.
Failure no_eigenvalues();

// solvers.cpp
Status m_mls(Call& call);    ///< mls: least squares
Status m_mlse(Call& call);   ///< mlse: equalities
Status m_mlsi(Call& call);   ///< mlsi: inequalities
Status m_mlsei(Call& call);  ///< mlsei: least squares under both
Status m_mnls(Call& call);   ///< mnls: nonnegative least squares
Status m_mlp(Call& call);    ///< mlp: a linear program
Status m_mlp1(Call& call);   ///< mlp1: one with equalities

}  // namespace zub::matrix
