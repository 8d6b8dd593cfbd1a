#pragma once

// The parameter store: everything that the parameter list and the right-hand side of one command said.
// All commands share one vocabulary of keywords; a handler reads the members that concern it. What a general
// keyword such as opt= or n= means to a command is said where the command reads it, and in its reference.

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/number_format.h"
#include "command/case_selection.h"
#include "command/result_matrices.h"
#include "expr/function/user_function.h"
#include "store/matrices.h"
#include "store/variables.h"

namespace zub {

/// An output file that a parameter or the right-hand side names. It tests and reads like a pointer, null when
/// the file was not asked for. The `Command` owns and closes the file.
struct ParameterFile {
  OutputFile* file = nullptr;
  int variant = 0;  ///< the digit behind the keyword, as in df1= or prot2=; 0 for none

  explicit operator bool() const { return file != nullptr; }
  OutputFile& operator*() const { return *file; }
  OutputFile* operator->() const { return file; }

  /// For a command that refuses or skips this output after all: the file keeps its old contents, or is
  /// not created, as if it had not been named. Nothing may be written to it afterwards.
  void skip() const {
    if (file) file->abandon();
  }
};

/// A number format that the user may have chosen.
struct FormatParameter : NumberFormat {
  bool given = false;

  /// The user's format, or else the command's own.
  NumberFormat or_default(int default_width, int default_decimals) const {
    return given ? NumberFormat(*this) : makefmt(default_width, default_decimals);
  }
};

struct IntegerFormatParameter : IntegerFormat {
  bool given = false;
};

/// Which of the numbers 1 to 10 a list such as dm=1,3 holds.
using FlagList = std::bitset<11>;

/// A pattern of ps=: states, which are not negative, and these wildcards.
using Pattern = std::vector<int>;
inline constexpr int pattern_question_mark = -1;
inline constexpr int pattern_plus = -2;
inline constexpr int pattern_minus = -3;
inline constexpr int pattern_star = -4;

/// A group of rc=, as in 1[2,3].
struct Recoding {
  int new_code;
  std::vector<int> old_codes;
};

/// An entry of mf=: NAME[i1,i2,j1,j2].
struct MergeFile {
  InputFile* file;
  int MFI1, MFI2;  ///< the first pair of columns
  int MFJ1, MFJ2;  ///< the second
};

/// What if(keep)= and if(drop)= say about the keys in their file.
enum class KeyFileUse { unspecified, keep, drop };

/// The bracketed list of dvar(...)=file.
struct VariableDescriptionOptions {
  /// p(NAME)=n, or pn(NAME)=n.
  struct Entry {
    std::string PMDVARVName;  ///< the variable's name
    bool is_pn;
    int PMDVARVNL;  ///< the number
  };

  int PMDVARFN = 1;  ///< fn=: file number
  int PMDVARP = 0;   ///< p=
  int PMDVARPN = 0;  ///< pn=
  std::vector<Entry> entries;
};

struct ParameterStore {
  // The right-hand side; the handler says which kind it takes.
  bool PMRHSFlg = false;                 ///< there is one
  ParameterFile PMFd;                    ///< an output file
  InputFile* PMFdInput = nullptr;        ///< an input file
  int PMRHSI = 0;                        ///< an integer
  double PMRHSA = 0;                     ///< a of the pair a,b or of the range a(d)b
  double PMRHSB = 0;                     ///< b
  double PMRHSD = 0;                     ///< d
  Array<double> PMRHSX;                  ///< a list of numbers
  std::string PMRHSTR;                   ///< a string
  std::optional<UserFunction> function;  ///< a function definition
  ExprCode expression;                   ///< an expression

  // Lists of variables.
  VariableList PMVIdx;   ///< v=, keep=, drop= or the right-hand side
  VariableList PMZIdx;   ///< the entries of that list which stand in parentheses
  VariableList PM1VIdx;  ///< grp= or sort=
  VariableList PM2VIdx;  ///< mpgrad(v=...)
  VariableList PM3VIdx;  ///< mpres(v=...)
  bool PMKeep = false;   ///< the main list came from keep=
  bool PMDrop = false;   ///< the main list came from drop=

  /// The length of the longest name in the main list.
  int PMNVLEN() const { return std::max(get_mxvlen(PMVIdx), get_mxvlen(PMZIdx)); }

  // Single variables.
  std::optional<VariableId> PMGIdx;   ///< g=: groups
  std::optional<VariableId> PMCEN;    ///< cen=: censoring indicator
  std::optional<VariableId> PMDES;    ///< des=: destination state
  std::optional<VariableId> PMID;     ///< id=: identifier
  std::optional<VariableId> PMORG;    ///< org=: origin state
  std::optional<VariableId> PMSCAL;   ///< scale=: scale
  std::optional<VariableId> PMTF;     ///< tf=: ending time
  std::optional<VariableId> PMTRUNC;  ///< trunc=: truncation
  std::optional<VariableId> PMTS;     ///< ts=: starting time
  std::optional<VariableId> PMWVar;   ///< w=: weights
  std::optional<VariableId> PMYH;     ///< yh=: upper bound
  std::optional<VariableId> PMYL;     ///< yl=: lower bound
  std::optional<VariableId> PMYWVar;  ///< yw=: weights of the response

  CaseSelection selection;  ///< sel=

  // Number formats.
  FormatParameter PMFmt{makefmt(0, 0)};             ///< fmt=: values
  FormatParameter PMTFmt{makefmt(10, 4)};           ///< tfmt=: tables
  FormatParameter PMMFmt{makefmt(12, 4)};           ///< mfmt=: matrices
  FormatParameter PMPFmt{makefmt(-19, 11)};         ///< pfmt=: protocols
  IntegerFormatParameter PMNFmt{makenfmt(4)};       ///< nfmt=: whole numbers
  std::array<std::vector<NumberFormat>, 3> PMXFmt;  ///< fmt0=, fmt1=, fmt2=: one format per column
  char XSEPC = ' ';  ///< sepc=: separator in data files; `no_separator` for none

  // Output files. An a behind the keyword (dfa=) appends.
  ParameterFile PMF1d;     ///< df=, df1=, df2=: data
  ParameterFile PMCovFd;   ///< pcov=: covariance matrix
  ParameterFile PMResFd;   ///< pres=: residuals
  ParameterFile PMPPFd;    ///< ppar=: estimates
  ParameterFile PMProtFd;  ///< prot=, prot1=, prot2=: protocol
  ParameterFile PMPCFd;    ///< pcf=: plot commands
  ParameterFile PMPFNFd;   ///< pfn(...)=: function values
  ParameterFile PMTabFd;   ///< ptab=: a table
  ParameterFile PMTab1Fd;  ///< ptab1=: another table
  ParameterFile PMZUBFd;   ///< dzub=: description of a data file, as an nvar command
  ParameterFile PMSPSSFd;  ///< dspss=: description of a data file for SPSS
  ParameterFile PMDVARFd;  ///< dvar(...)=: description of variables for an archive
  ParameterFile PMARCFd;   ///< arcd(...)=: description of an archive
  std::string pfn_text;    ///< the inside of the parentheses of pfn
  VariableDescriptionOptions dvar;
  std::optional<std::string> PMARCFZOOF;  ///< arcd(zoo=...): name of the archive
  std::optional<std::string> PMARCFVDFF;  ///< arcd(vdf=...): name of the variable description

  // Input files.
  InputFile* PMF2d = nullptr;                    ///< if=
  KeyFileUse PMIFTyp = KeyFileUse::unspecified;  ///< if(keep)=, if(drop)=
  InputFile* PMIF1d = nullptr;                   ///< if1=
  InputFile* PMIF2d = nullptr;                   ///< if2=
  std::vector<MergeFile> merge_files;            ///< mf=
  std::optional<std::string> PMDSVName;          ///< dsv=: the file of start values, not yet opened

  // Matrices.
  mutable ModelResultMatrices results;  ///< mplog=, mppar= ...; filled by handlers that only read the rest
  std::optional<std::string> PMatName;  ///< mdef=: a matrix to be created
  std::optional<MatrixId> PMICOSTMAT;   ///< icost=: a matrix of insertion costs
  std::optional<MatrixId> PMSCOSTMAT;   ///< scost=: a matrix of substitution costs

  // Lists of numbers.
  Array<double> PMTP;           ///< t=, tp=, x=, qt=, qo= or gss=, with their ranges expanded
  bool PMQOFlg = false;         ///< that list came from qo=
  bool PMQTFlg = false;         ///< that list came from qt=
  bool PMQBothFlg = false;      ///< qo= and qt= were both given, and the last of them replaced the other
  Array<int> PMCN;              ///< cn=
  Array<double> PMXX;           ///< xp=: values, such as start values
  Array<double> PMXA;           ///< their lower bounds
  Array<double> PMXB;           ///< their upper bounds
  Array<double> PMBoxL;         ///< box=: lower bounds
  Array<double> PMBoxU;         ///< upper bounds
  std::vector<double> PMPMVal;  ///< pmval=: at most 10 codes for missing values
  std::vector<int> PMRes;       ///< res=: at most 10 kinds of residual
  std::vector<int> PMSK;        ///< sk=: at most 10 key columns
  FlagList PMDM;                ///< dm=
  FlagList PMSM;                ///< sm=
  FlagList PMTST;               ///< tst=
  std::vector<Pattern> PMPS;    ///< ps=
  std::vector<Recoding> PRC;    ///< rc=

  // Texts that the command reads with a parser of its own.
  std::vector<std::string> constraints;         ///< the con= items, each with its keyword
  std::vector<std::string> linear_constraints;  ///< the lsecon= and lsicon= items, each with its keyword
  std::vector<std::string> rate_tables;         ///< the whole items prate(...)=file
  std::vector<std::string> covariate_terms;     ///< the whole items xa(...)=list to xd(...)=list
  std::vector<std::string> dummy_groups;        ///< dgrp=[...],[...]: the inside of each group
  std::vector<std::string> xe_groups;           ///< xe=[...],[...]: the inside of each group
  std::vector<std::string> PMFNam;              ///< the texts of fn=, at most 100
  std::vector<std::string> PMModS;              ///< the texts of mod=
  std::optional<std::string> PMSTR;             ///< str=
  std::optional<std::string> smoother;          ///< sm=[...]: the inside
  std::optional<std::string> vsel;              ///< vsel=: the expression

  // Keywords without a value.
  bool PMArcDic = false;   ///< arcdic
  bool PMCSF = false;      ///< csf: compare survivor functions
  bool PMRRFlg = false;    ///< rrisk: relative risks
  bool SCRNFlg = false;    ///< screen
  bool PMSORTFlg = false;  ///< sort
  bool PMTransp = false;   ///< transp: transpose

  // Keywords with several numbers.
  double PMA1 = 0, PMA2 = 0;                ///< a=
  double PMX = 0, PMY = 0;                  ///< xy=, pos= or ab=
  double PMIDFA = -1, PMIDFB = -1;          ///< idf=, with one number or two
  double PMICOSTA = -1, PMICOSTB = -1;      ///< icost=, with one number or two
  double PMRDA = 0, PMRDB = 0;              ///< rd=, with one number or two
  int PMGN = 0, PMGN1 = 0;                  ///< gn=, with one graph number or two
  int PMSN = -1, PMSN1 = -1;                ///< sn=, with one number or two
  int PMNN1 = 0, PMNN2 = 0;                 ///< nn=
  int PMRRN = 0, PMRRM = 0;                 ///< rr=n,m; rr=n sets both
  int PMGTT = 1, PMGT = 0;                  ///< k and v of gt(k)=v; gt=v sets only the second
  int PMEVSN = -1, PMEV1 = -1, PMEV2 = -1;  ///< ev=[n,a,b]: sequence structure and two states
  float PMRXA = 0, PMRXD = 0, PMRXB = 0;    ///< rx=a(d)b

  // Keywords with one number.
  int PMSCOSTM = -1;        ///< scost=: kind of substitution costs
  double PMAERR = 0.0001;   ///< aerr=: absolute error goal
  int PMALG = 0;            ///< alg=: algorithm
  int PMAP = 0;             ///< ap=: not 0: append to the output file
  double PMCFrac = 0.5;     ///< cfrac=: share of a period that censored episodes are at risk
  int PMCG = 0;             ///< cg=
  double PMD = 0;           ///< d=: a width or distance
  int PMDEG = 0;            ///< deg=: degree
  int PMDIM = 0;            ///< dim=: dimension
  int PMDIR = 0;            ///< dir=: direction
  int PMDOPT = -1;          ///< dopt=: derivative level
  double PMEPS = 0.000001;  ///< eps=: tolerance
  double PMFS = 2;          ///< fs=: font size
  double PMFSS = 2;         ///< fss=: second font size
  double PMGD = 1;          ///< gd=
  int PMGNK = 0;            ///< gnk=
  double PMGS = 0;          ///< gs=: grey shade
  double PMIC = 0;          ///< ic=: subdivisions of an axis
  int PMIV = 0;             ///< iv=
  int PMK = 0;              ///< k=
  double PMKGam = 1;        ///< kgam=: shape of the generalized gamma model
  int PML0 = 0;             ///< l0=: not 0: leading zeros
  int PMLEN = -1;           ///< len=: a length
  int PMLINK = 0;           ///< link=: link function
  int PMLOG = 0;            ///< log=: not 0: logarithmic
  int PMLT = 1;             ///< lt=: line type
  double PMLW = 0.2;        ///< lw=: line width
  int PMM = 1;              ///< m=: model or method
  int PMMax = -1;           ///< max=: an upper limit
  int PMMaxCat = 1000;      ///< maxcat=: most categories
  int PMMin = -1;           ///< min=: a lower limit
  int PMMIX = 0;            ///< mix=: not 0: gamma mixture
  double PMMR = 2;          ///< mr=
  double PMMSYS = -5;       ///< msys=: code for system-missing values
  int PMMXCYC = -1;         ///< mxcyc=: most cycles
  int PMN = 0;              ///< n=: a count
  int PMNBOX = -1;          ///< nbox=: number of boxes
  int PMNC = 0;             ///< nc=
  double PMNDIGIT = 15;     ///< ndigit=: reliable digits of a function
  int PMNHP = 6;            ///< nhp=: Hermite points
  int PMNI = 0;             ///< ni=: not 0: no intercept
  int PMNMPnt = 1;          ///< nmp=: mass points
  int PMNOC = 1000;         ///< noc=: number of cases
  int PMNQ = 0;             ///< nq=
  int PMNS = -1;            ///< ns=
  int PMNW = 1;             ///< nw=: number of waves
  int PMOPT = 1;            ///< opt=: variant of the command
  int PMPERM = 0;           ///< perm=: not 0: the graph is permanent
  int PMPLFlg = 0;          ///< pl=
  int PMPMin = 1;           ///< pmin=: fewest participations in a panel
  int PMPRNO = 0;           ///< prn=: variant of the output
  int PMPTyp = 1;           ///< ptyp=
  double PMXLen = 120;      ///< pxlen=: width of a plot in mm
  double PMYLen = 80;       ///< pylen=: height of a plot in mm
  int PMR = 0;              ///< r=
  double PMRERR = 0.0001;   ///< rerr=: relative error goal
  int PMRT = 0;             ///< rt=
  int PMS = 0;              ///< s=
  double PMSC = 0;          ///< sc=: a scale or threshold
  int PMSEED = 0;           ///< seed=: seed of random numbers
  double PMSIG = -1;        ///< sig=: smoothing factor
  double PMTL = 0;          ///< tl=

  // Whether a keyword was given.
  bool PMAFlg = false;       ///< a=
  bool PMXYFlg = false;      ///< xy=, pos= or ab=
  bool PMNNFlg = false;      ///< nn=
  bool PMRXFlg = false;      ///< rx=
  bool PMAERRFlg = false;    ///< aerr=
  bool PMEPSFlg = false;     ///< eps=
  bool PMFSFlg = false;      ///< fs=
  bool PMFSSFlg = false;     ///< fss=
  bool PMGSFlg = false;      ///< gs=
  bool PMICFlg = false;      ///< ic=
  bool PMKGamFlg = false;    ///< kgam=
  bool PMLTFlg = false;      ///< lt=
  bool PMLWFlg = false;      ///< lw=
  bool PMMFlg = false;       ///< m=
  bool PMMaxCatFlg = false;  ///< maxcat=
  bool PMNDIGFlg = false;    ///< ndigit=
  bool PMNOCFlg = false;     ///< noc=
  bool PMRERRFlg = false;    ///< rerr=
  bool PMSCFlg = false;      ///< sc=

  // Options of iterative methods. Their defaults differ between commands: `pm.TOLF.value_or(1e-6)`.
  std::optional<double> AMue;   ///< amue=: constant of the Armijo condition
  std::optional<int> CCTyp;     ///< ccov=: type of covariance matrix
  std::optional<int> Crite;     ///< crit=: convergence criterion
  std::optional<double> DScal;  ///< dscal=: factor on the function
  std::optional<int> MINA;      ///< mina=: algorithm
  std::optional<int> MxIter;    ///< mxit=: most iterations
  std::optional<int> MxIt1;     ///< mxitl=: most steps of a line search
  std::optional<double> SLen;   ///< slen=: first step length
  std::optional<double> SMin;   ///< smin=: smallest step size
  std::optional<double> SRed;   ///< sred=: reduction of the step length
  std::optional<int> STFlg;     ///< sst=: 1: trial points need no derivatives
  std::optional<double> TOLBC;  ///< tolbc=: tolerance that no command uses
  std::optional<double> TOLBW;  ///< tolbw=: tolerance of the box width
  std::optional<double> TOLF;   ///< tolf=: of the change of the function
  std::optional<double> TOLFD;  ///< tolfd=: of the range of the function
  std::optional<double> TOLFE;  ///< tolfe=: of the global optimum
  std::optional<double> TOLG;   ///< tolg=: of the gradient
  std::optional<double> TOLP;   ///< tolp=: of the change of the parameters
  std::optional<double> TOLS;   ///< tols=: of the step length
  std::optional<double> TOLSG;  ///< tolsg=: of the scaled gradient
  std::optional<double> TOLSP;  ///< tolsp=: of the scaled change of the parameters
  std::optional<double> TOLV;   ///< tolv=: of the variance in the simplex
};

}  // namespace zub
