/*
 * Holds the PostScript that opens a new plot file and writes it in the order an interpreter needs:
 * header comments, definitions inside `ZUBdict`, then the set-up of the text font. The drawing
 * code writes the short names defined here, such as `m`, `l` and `ssiz`, so renaming one means
 * changing both sides. `ps_init` hands back the position of the bounding box line, whose final
 * values are known only when the file is closed.
 */
#include "plot/file/prolog.h"

#include "base/constants.h"
#include "base/output.h"
#include "plot/file/format.h"

namespace zub {
namespace {

/// Gives a font the accented letters and signs that its standard encoding leaves out.
constexpr std::string_view PS_Head = R"(
/reencsmalldict 12 dict def % obtain dict for reencoding
/ReEncodeSmall { % base font name, new font name, [code glyph ...]
    reencsmalldict begin
    /changes exch def
    /alias exch def
    findfont dup maxlength dict /derived exch def
    {1 index /FID eq {pop pop} {derived 3 1 roll put} ifelse} forall
    /glyphs derived /Encoding get 256 array copy def
    0 2 changes length 2 sub {
        glyphs exch changes exch 2 getinterval aload pop put
    } for
    derived /Encoding glyphs put
    derived /FontName alias put
    alias derived definefont pop
    end
} def
/spanvec [
    8#000 /NUL            8#001 /Eth            8#002 /eth            8#003 /Lslash
    8#004 /lslash         8#005 /Scaron         8#006 /scaron         8#007 /Yacute
    8#010 /yacute         8#011 /HT             8#012 /LF             8#013 /Thorn
    8#014 /thorn          8#015 /CR             8#016 /Zcaron         8#017 /zcaron
    8#020 /DLE            8#021 /DC1            8#022 /DC2            8#023 /DC3
    8#024 /DC4            8#025 /onehalf        8#026 /onequarter     8#027 /onesuperior
    8#030 /threequarters  8#031 /threesuperior  8#032 /twosuperior    8#033 /brokenbar
    8#034 /minus          8#035 /multiply       8#036 /RS             8#037 /US
    8#200 /Adieresis      8#201 /Aring          8#202 /Ccedilla       8#203 /Eacute
    8#204 /Ntilde         8#205 /Odieresis      8#206 /Udieresis      8#207 /aacute
    8#210 /agrave         8#211 /acircumflex    8#212 /adieresis      8#213 /atilde
    8#214 /aring          8#215 /ccedilla       8#216 /eacute         8#217 /egrave
    8#220 /ecircumflex    8#221 /edieresis      8#222 /iacute         8#223 /igrave
    8#224 /icircumflex    8#225 /idieresis      8#226 /ntilde         8#227 /oacute
    8#230 /ograve         8#231 /ocircumflex    8#232 /odieresis      8#233 /otilde
    8#234 /uacute         8#235 /ugrave         8#236 /ucircumflex    8#237 /udieresis
    8#240 /dagger         8#241 /degree         8#242 /cent           8#243 /sterling
    8#244 /section        8#245 /bullet         8#246 /paragraph      8#247 /germandbls
    8#250 /registered     8#251 /copyright      8#252 /trademark      8#253 /acute
    8#254 /dieresis       8#255 /notequal       8#256 /AE             8#257 /Oslash
    8#260 /infinity       8#261 /plusminus      8#262 /lessequal      8#263 /greaterequal
    8#264 /yen            8#265 /mu             8#266 /Gamma          8#267 /summation
    8#270 /product        8#271 /pi             8#272 /integral       8#273 /ordfeminine
    8#274 /ordmasculine   8#275 /Omega          8#276 /ae             8#277 /oslash
    8#300 /questiondown   8#301 /exclamdown     8#302 /logicalnot     8#303 /radical
    8#304 /florin         8#305 /approxequal    8#306 /Delta          8#307 /guillemotleft
    8#310 /guillemotright 8#311 /ellipsis       8#312 /nbspace        8#313 /Agrave
    8#314 /Atilde         8#315 /Otilde         8#316 /OE             8#317 /oe
    8#320 /endash         8#321 /emdash         8#322 /quotedblleft   8#323 /quotedblright
    8#324 /quoteleft      8#325 /quoteright     8#326 /divide         8#327 /lozenge
    8#330 /ydieresis      8#331 /Ydieresis      8#332 /fraction       8#333 /currency
    8#334 /guilsinglleft  8#335 /guilsinglright 8#336 /fi             8#337 /fl
    8#340 /daggerdbl      8#341 /periodcentered 8#342 /quotesinglbase 8#343 /quotedblbase
    8#344 /perthousand    8#345 /Acircumflex    8#346 /Ecircumflex    8#347 /Aacute
    8#350 /Edieresis      8#351 /Egrave         8#352 /Iacute         8#353 /Icircumflex
    8#354 /Idieresis      8#355 /Igrave         8#356 /Oacute         8#357 /Ocircumflex
    8#360 /apple          8#361 /Ograve         8#362 /Uacute         8#363 /Ucircumflex
    8#364 /Ugrave         8#365 /dotlessi       8#366 /circumflex     8#367 /tilde
    8#370 /macron         8#371 /breve          8#372 /dotaccent      8#373 /ring
    8#374 /cedilla        8#375 /hungarumlaut   8#376 /ogonek         8#377 /caron
] def

)";

// These names are looked up when a procedure runs, so `fsiz` must be set before `FT` or `FS`, and
// `ssiz` before a symbol. The three text procedures need a current point and leave the string on
// the stack for showing. For a string 30 points wide, `center` moves 15 to the left and `aright`
// 30; `adjust` also moves 30, goes down by a third of `lpt`, and lowers `xmin` if the text starts
// farther left than any before.
constexpr std::string_view short_procedures = R"(/m  {moveto} bind def
/rm {rmoveto} bind def
/l  {lineto} bind def
/rl {rlineto} bind def

/fsiz 0 def % font size
/FT {/TFont findfont fsiz scalefont setfont} bind def
/FS {/Symbol findfont fsiz scalefont setfont} bind def

/ssiz 1 def % half size of symbol
/lpt  0 def % size of numerical labels
/str 20 string def
/xmin 0 def

/center { % center a string
    dup stringwidth pop
    2 div neg 0 rm
} def
/aright { % right justified
    dup stringwidth pop
    neg 0 rm
} def
/adjust { % adjust for y axis labels
    dup stringwidth pop
    neg lpt 3 div neg rm
    currentpoint pop xmin lt {currentpoint pop /xmin exch def} if
} def
)";

/// The pieces of the plot symbols. The four polygons leave a gsave open, which their caller closes.
constexpr std::string_view PS1_Head = R"(
/invers {1 setgray fill 0 setgray} def
/circle {newpath ssiz 0 360 arc closepath} def
/cross {
    gsave ssiz neg 0 rm ssiz 2 mul 0 rl
    ssiz neg dup rm 0 ssiz 2 mul rl stroke grestore
} def
/xsym {gsave 45 rotate cross grestore} def
/blank {closepath gsave invers grestore} def
/square {
    gsave ssiz neg dup rm ssiz 2 mul 0 rl 0 ssiz 2 mul rl ssiz -2 mul 0 rl blank
} def
/trian1 {gsave ssiz neg dup rm ssiz 2 mul 0 rl ssiz neg ssiz 2 mul rl blank} def
/trian2 {gsave ssiz neg ssiz rm ssiz ssiz -2 mul rl ssiz ssiz 2 mul rl blank} def
/rhomb {gsave ssiz neg 0 rm ssiz ssiz neg rl ssiz ssiz rl ssiz neg ssiz rl blank} def

)";

}  // namespace

std::int64_t ps_init(OutputFile& file) {
  // The name is put on one line because a line break in it would end the PostScript comment and
  // leave the rest to be executed.
  file.print("%s\n%%%%Title: %s\n", postscript_first_line, on_one_line(file.name()));
  file.print("%s %3.1f\n%%%%CreationDate: ", creator_mark, VERSION);
  prn_time(file);
  // Taken just before the line is written, so it marks the line's first character. The zeros
  // reserve room: `write_bounding_box` later overwrites in place, which cannot push the following
  // text along, so the final line must not be longer than this one.
  const std::int64_t box_position = file.tell();
  file.write(
      "%%BoundingBox: 00000 00000 00000 00000\n"
      "%%BeginProlog\n"
      "/ZUBdict 200 dict def % define local dictionary\n"
      "ZUBdict begin         % push dictionary onto the dictionary stack\n");
  // `ReEncodeSmall` copies each font entry except `FID` and changes a copy of the encoding, so the
  // base font keeps its own. The list is read in pairs of code and glyph: `8#201 /Aring` makes
  // code 129 draw that letter.
  file.write(PS_Head);
  file.write(short_procedures);
  // The polygons start from the current point, so the centre and `m` must come first: with `ssiz`
  // 3, `square` begins 3 left of and 3 below it and draws sides of 6. `blank` whitens the inside
  // within its own gsave, so the path survives for the stroke or fill that follows.
  file.write(PS1_Head);
  // The dictionary is pushed again after the prolog and left open, since the objects that follow
  // use its names. The font line needs it too, for `spanvec` and `ReEncodeSmall`, and creates the
  // `TFont` that `FT` looks up.
  file.write(
      "end         % pop ZUBdict off the dictionary stack\n"
      "%%EndProlog\n"
      "ZUBdict begin\n"
      "/Times-Roman /TFont spanvec ReEncodeSmall\n");
  return box_position;
}

}  // namespace zub
