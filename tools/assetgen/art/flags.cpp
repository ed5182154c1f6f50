// The country flags of the catalogue, 14 x 12 each: a 12 x 10 field inside a
// one-pixel dark frame, so every flag reads on any list background.
//
// Each flag is one line of a tiny drawing language, applied left to right on
// the field (x 0..11, y 0..9; shape coordinates are continuous, pixel (x, y)
// covering [x, x+1] x [y, y+1]). Operations are separated by ';':
//   h C[n] C[n] ...     horizontal stripes, top to bottom; n = weight (1 if left out)
//   v C[n] C[n] ...     vertical stripes, hoist to fly
//   r C x y w h         rectangle of whole pixels
//   d C x,y x,y ...     single pixels
//   s x y row/row/...   pixel sprite: one ink letter per pixel, '.' leaves the field
//   + C x y w           cross bars: columns x..x+w-1 and rows y..y+w-1, full length
//   X C w               saltire of line width w over the clip rectangle
//   b C w / [off]       band of width w along the diagonal '/' or '\', moved off
//                       pixels downwards
//   tri C tl|tr|bl|br   the triangle of the clip rectangle holding that corner, cut
//                       off by the diagonal that does not pass through it
//   t C depth           triangle at the hoist, full height, apex `depth` into the field
//   p C x,y x,y ...     polygon
//   pe C E x,y ...      polygon with a one-pixel edge of ink E
//   o C cx cy r         disc
//   ring C cx cy r w    circle line of width w
//   dots C cx cy r n    n pixels evenly round a circle, the first at the top
//   * C x y n           five-pointed star n rows high (3 to 7), top left at x, y
//   seg C x,y x,y w     thick line
//   uj                  the small Union Jack of the British ensigns, in the canton
//   clip x y w h | clip limit (or restore) the area the next operations paint
// Inks are the single letters of kInks. Shapes paint a pixel when they cover at
// least half of it, so the edges stay hard (no blur at this size).
#include <QColor>
#include <QImage>
#include <charconv>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "../art.h"
#include "style.h"

namespace vellory::assets {
namespace {

// ---- Parameters.

struct FlagStyle {
  // Framed() maps picture pixel x to field column x - 1 and clamps the result, so this size has to
  // stay Field::kW + 2 by Field::kH + 2. A larger picture would repeat the last field column or
  // row, and a smaller one would cut the field off.
  int width = 14, height = 12;  // the picture; the field is inside the frame
  // 0 would leave the field's colour in the frame and 1 would give the plain outline colour, so
  // 0.6 keeps 40 percent of the neighbouring flag colour.
  double frameToOutline = 0.6;  // frame pixel: the edge colour mixed this far to the outline
  double sheen = 0.05;          // light from the upper left: this much lighter there, darker
                                // in the lower right corner
  int coverage = 8;             // of 16 samples a shape must cover to paint a pixel
};
constexpr FlagStyle kFlagStyle;

// Letters are case-sensitive: 'R' and 'r' are different inks. ink() takes the first entry whose
// key matches, so a key must not be used twice.
struct Ink {
  char key;
  // Built with qRgb(), hence fully opaque. Framed() relies on this, because it takes alpha 0 to
  // mean a pixel that no operation has painted.
  QRgb rgb;
};

// Shades near the real flags'. Pure red (255, 0, 0) is the transparent key of
// the country lists, so the reds here always carry some green and blue.
constexpr Ink kInks[] = {
    {'W', qRgb(255, 255, 255)},  // white
    {'K', qRgb(30, 30, 32)},     // black
    {'R', qRgb(220, 20, 40)},    // red
    {'r', qRgb(140, 28, 54)},    // maroon
    {'O', qRgb(250, 126, 10)},   // orange
    {'S', qRgb(250, 156, 40)},   // saffron, apricot
    {'Y', qRgb(252, 209, 22)},   // yellow
    {'g', qRgb(200, 152, 34)},   // gold of emblems
    {'G', qRgb(0, 148, 72)},     // green
    {'D', qRgb(0, 100, 52)},     // dark green
    {'B', qRgb(0, 56, 168)},     // blue
    {'b', qRgb(0, 112, 200)},    // middle blue
    {'N', qRgb(4, 36, 108)},     // navy
    {'C', qRgb(112, 174, 226)},  // sky blue
    {'c', qRgb(66, 140, 222)},   // cornflower
    {'A', qRgb(0, 162, 218)},    // azure
    {'n', qRgb(150, 96, 46)},    // brown
    {'e', qRgb(196, 198, 202)},  // light grey
    {'E', qRgb(100, 102, 108)},  // dark grey
    {'P', qRgb(124, 52, 146)},   // purple
};

// The Union Jack of the British ensigns, shrunk to the canton (7 x 5).
constexpr const char* kUnionCanton = "WNNRNNW/NWWRWWN/RRRRRRR/NWWRWWN/WNNRNNW";

// Five-pointed stars by height (3 to 7 rows), drawn by hand: shapes computed
// at this size come out as blobs.
constexpr const char* kStars[] = {
    "", "", "",
    ".#./###/#.#",                      // 3 x 3
    "..#../#####/.###./.#.#.",          // 5 x 4
    "..#../..#../#####/.###./.#.#.",    // 5 x 5
    "..##../..##../######/.####./.####./##..##",  // 6 x 6
    "...##.../...##.../########/.######./..####../.##..##./.#....#.",  // 8 x 7
};

// Entry 0 of every continent: a grey flag with a question mark.
constexpr const char* kUnknown = "h e; s 4 1 .EEE./E...E/....E/...E./..E../...../..E..";

// The tokens of a Recipe are views into the recipe text, so both pointers must refer to storage
// that outlives the drawing; string literals do.
struct FlagDesign {
  // Used just for the text of error messages. A flag is selected by its position in the table, so
  // renaming is harmless while reordering is not.
  const char* country;
  // Later operations paint over earlier ones, and together they must cover all 12 x 10 pixels, or
  // Framed() throws.
  const char* recipe;
};

// clang-format off
constexpr FlagDesign kEurope[] = {
    {"Unknown", kUnknown},
    {"Russia", "h W B R"},
    {"Albania", "h R; s 2 1 ..K..K../.KK..KK./K.KKKK.K/KKKKKKKK/.KKKKKK./...KK.../..K..K.."},
    {"Andorra", "v B Y R; s 5 3 gR/Rg/gR"},
    {"Austria", "h R W R"},
    {"Belarus", "h R7 G3; r W 0 0 2 10; s 0 0 .R/R./.R/R./.R/R./.R/R./.R/R."},
    {"Belgium", "v K Y R"},
    {"Bosnia & Herzegovina", "h B; p Y 3,0 9,0 9,10; d W 2,0 3,2 4,4 5,6 6,8"},
    {"Bulgaria", "h W G R"},
    {"Croatia", "h R W B; s 4 3 RWRW/WRWR/RWRW/.WR."},
    {"Czech Republic", "h W R; t B 6"},
    {"Denmark", "h R; + W 3 4 2"},
    {"Estonia", "h b K W"},
    {"Faroe Islands", "h W; + b 3 3 4; + R 4 4 2"},
    {"Finland", "h W; + N 3 4 2"},
    {"France", "v B W R"},
    {"Germany", "h K R Y"},
    {"Gibraltar", "h W7 R3; s 4 3 R.R.R/RRRRR/RR.RR/RRRRR; d Y 6,8"},
    {"Greece", "h b W b W b W b W b2; r b 0 0 5 5; r W 2 0 1 5; r W 0 2 5 1"},
    {"Guernsey", "h W; + R 4 3 4; + Y 5 4 2"},
    {"Hungary", "h R W G"},
    {"Iceland", "h B; + W 3 3 4; + R 4 4 2"},
    {"Ireland", "v G W O"},
    {"Isle of Man", "h R; s 3 1 ...WW./...W../...W../..WWW./W.W.W./.W...W/....W."},
    {"Italy", "v G W R"},
    {"Jersey", "h W; X R 1.6; s 5 0 YY/RR/RR"},
    {"Latvia", "h r4 W2 r4"},
    {"Liechtenstein", "h N R; s 1 1 Y.Y/YYY"},
    {"Lithuania", "h Y D R"},
    {"Luxembourg", "h R W A"},
    {"Macedonia", "h R; X Y 1.4; r Y 5 0 2 10; r Y 0 4 12 2; o R 6 5 2.6; o Y 6 5 1.8"},
    {"Malta", "v W R; s 1 1 .e./eee/.e."},
    {"Moldova", "v B Y R; s 4 3 n..n/nnnn/.nn./.RB."},
    {"Monaco", "h R W"},
    {"Netherlands", "h R W B"},
    {"Norway", "h R; + W 3 3 4; + N 4 4 2"},
    {"Poland", "h W R"},
    {"Portugal", "v G5 R7; o Y 5 5 2.3; s 4 4 RR/WW"},
    {"Romania", "v B Y R"},
    {"San Marino", "h W C; s 5 3 YY/bb/GG"},
    {"Serbia-Montenegro", "h B W R"},
    {"Slovakia", "h W B R; s 2 2 WRWRW/WWWWW/WRWRW/WBBBW/.WBW./..W.."},
    {"Slovenia", "h W B R; s 1 1 RBBBR/RBWBR/RWWWR/.RBR./..R.."},
    {"Spain", "h R2 Y6 R2; s 3 4 Rr/rR"},
    {"Sweden", "h b; + Y 3 4 2"},
    {"Switzerland", "h R; r W 5 2 2 6; r W 3 4 6 2"},
    {"Ukraine", "h b Y"},
    {"Vatican City", "v Y W; s 7 3 g..e/.gE./.Eg./e..g"},
    {"United Kingdom", "h N; X W 1.9; X R 0.8; + W 4 3 4; + R 5 4 2"},
};

// Crescents are two discs, the second in the ground colour and shifted: Turkey paints a white disc
// of radius 3 at x = 4.6, then a red one of radius 2.4 at x = 5.4, which leaves the sickle open to
// the right. The doubled backslash in a band is the C++ escape for one backslash in the recipe.
constexpr FlagDesign kAsia[] = {
    {"Unknown", kUnknown},
    {"Afghanistan", "v K R G; s 4 3 .WW./W..W/W..W/.WW."},
    {"Armenia", "h R B S"},
    {"Azerbaijan", "h A R G; s 3 3 .WW..../W....W./W...WWW/.WW..W."},
    {"Bahrain", "h R; r W 0 0 3 10; d W 3,1 3,3 3,5 3,7 3,9"},
    {"Bangladesh", "h D; o R 5.2 5 2.9"},
    {"Bhutan", "h O; tri Y tl; seg W 3,7 9,2 1.5"},
    {"British Indian Ocean Territory", "h W B W B W B W B W B; uj; s 9 5 GGG/.n./.n."},
    {"Brunei", "h Y; b W 2 \\ -1.1; b K 2 \\ 1.1; s 4 3 R..R/RRRR/.RR./RRRR"},
    {"Cambodia", "h B2 R6 B2; s 3 3 ..WW../W.WW.W/WWWWWW/WWWWWW"},
    {"China", "h R; s 1 1 .Y./YYY/Y.Y; d Y 5,0 6,1 6,3 5,4"},
    {"Cyprus", "h W; s 3 3 .....OO/.OOOOO./OOOOO../..OO...; s 4 7 G....G/.GGGG."},
    {"East Timor", "h R; t Y 6.5; t K 4.5; d W 1,4 1,5 2,5"},
    {"Georgia", "h W; + R 5 4 2; s 1 0 .R./RRR/.R.; s 8 0 .R./RRR/.R.; s 1 7 .R./RRR/.R.; s 8 7 .R./RRR/.R."},
    {"Hong Kong", "h R; s 3 2 ..W.../.WW.WW/.W.W../..W.W./WW.WW./...W.."},
    {"India", "h S W G; r N 5 4 2 2"},
    {"Indonesia", "h R W"},
    {"Iran", "h G W R; r R 5 4 2 2"},
    {"Iraq", "h R W K; d G 3,5 4,4 5,5 6,5 7,4 8,5"},
    {"Israel", "h W; r B 0 1 12 1; r B 0 8 12 1; s 3 2 ..BB../BBBBBB/.B..B./BBBBBB/..BB.."},
    {"Japan", "h W; o R 6 5 3"},
    {"Jordan", "h K W G; t R 6; d W 1,4"},
    {"Kazakhstan", "h A; o Y 7 3.5 1.6; s 5 6 YY..YY/.YYYY.; s 1 0 Y/./Y/./Y/./Y/./Y/."},
    {"Kuwait", "h G W R; p K 0,0 3,3.3 3,6.7 0,10"},
    {"Kyrgyzstan", "h R; o Y 6 5 2.7; dots Y 6 5 3.6 12; ring R 6 5 1.5 0.7"},
    {"Laos", "h R2 B6 R2; o W 6 5 2.1"},
    {"Lebanon", "h R2 W6 R2; s 3 3 ..GG../.GGGG./GGGGGG/..GG.."},
    {"Macau", "h G; s 4 4 W.W.W/.WWW./WWWWW; r W 3 8 6 1; d Y 6,1 4,2 8,2 3,3 9,3"},
    {"Malaysia", "h R W R W R W R W R W; r N 0 0 6 5; o Y 2.3 2.5 1.9; o N 3 2.5 1.6; d Y 4,2"},
    {"Maledives", "h R; r G 2 2 8 6; o W 6.2 5 2.1; o G 6.9 5 1.8"},
    {"Mongolia", "v R B R; s 1 2 .Y./YYY/.Y./YYY/Y.Y/YYY"},
    {"Myanmar", "h Y G R; * W 2 1 7"},
    {"Nepal", "h W; pe R N 0,0 11,5.5 5,5.5 11,10 0,10; s 2 2 W.W/.W.; s 2 6 .W./WWW/.W."},
    {"North Korea", "h B2 W1 R4 W1 B2; o W 3.5 5 1.8; d R 3,4 3,5"},
    {"Oman", "h W R G; r R 0 0 4 10; s 1 1 W.W/.W./W.W"},
    {"Pakistan", "v W3 D9; o W 7 5.2 2.9; o D 7.9 4.5 2.6; * W 8 2 3"},
    {"Philippines", "h B R; t W 5.5; r Y 1 4 2 2"},
    {"Qatar", "h r; r W 0 0 3 10; d W 3,0 3,2 3,4 3,6 3,8"},
    {"Saudi Arabia", "h D; s 3 3 W.WW.W/WWWWWW; r W 3 6 6 1; d W 8,7"},
    {"Singapore", "h R W; o W 2.4 2.5 1.9; o R 3.1 2.5 1.7; d W 4,1 5,2 4,3"},
    {"South Korea", "h W; s 3 3 .RRRR./BBRRRR/BBBBRR/.BBBB.; s 0 0 ..K/.K./K..; s 1 1 ..K/.K./K..;"
                    " s 9 0 K../.K./..K; s 8 1 K../.K./..K; s 0 7 K../.K./..K; s 1 6 K../.K./..K;"
                    " s 9 7 ..K/.K./K..; s 8 6 ..K/.K./K.."},
    {"Sri-Lanka", "h Y; r G 1 1 1 8; r S 2 1 1 8; r r 4 1 7 8; s 5 3 .YY./YYYY/.YYY/Y..Y"},
    {"Syria", "h R W K; s 2 4 .G./GGG/G.G; s 7 4 .G./GGG/G.G"},
    {"Taiwan", "h R; r N 0 0 6 5; s 1 0 .W.W./WWWWW/.WWW./WWWWW/.W.W."},
    {"Tajikistan", "h R3 W4 G3; s 4 3 .YY./Y..Y/.YY./.YY."},
    {"Thailand", "h R1 W2 N4 W2 R1"},
    {"Turkey", "h R; o W 4.6 5 3; o R 5.4 5 2.4; s 8 4 .W./WWW/.W."},
    {"Turkmenistan", "h G; r r 1 0 3 10; d S 2,1 2,3 2,5 2,7 2,9; o W 6.3 2.8 1.8; o G 6.9 2.5 1.6; d W 8,1 8,3"},
    {"United Arab Emirates", "h G W K; r R 0 0 3 10"},
    {"Uzbekistan", "h A3 R1 W2 R1 G3; s 1 0 .W/W./.W; d W 3,1 4,0 4,2"},
    {"Vietnam", "h R; * Y 2 1 7"},
    {"Yemen", "h R W K"},
};

// Flags with "uj" lay the ground first, as the canton sprite is painted over it. Greenland shows
// the use of clip: the same disc is painted red in rows 0 to 4 and white in rows 5 to 9. Panama
// has no ground at all; its four 6 x 5 rectangles cover the field between them.
constexpr FlagDesign kNorthAmerica[] = {
    {"Unknown", kUnknown},
    {"Anguilla", "h N; uj; s 8 3 OWO/WOW/OWO/AAA"},
    {"Antigua and Barbuda", "h K4 B2 W4; clip 0 0 12 4; o Y 6 4 2; clip; p R 0,0 6,10 0,10; p R 12,0 12,10 6,10"},
    {"Aruba", "h c; r Y 0 6 12 1; r Y 0 8 12 1; s 1 1 .W./WRW/.W."},
    {"Bahamas", "h A3 Y4 A3; t K 5.5"},
    {"Barbados", "v N Y N; s 4 3 K..K/KKKK/.KK./.KK."},
    {"Belize", "h R1 B8 R1; o W 6 5 3; ring G 6 5 2.6 0.8; s 5 4 nG/Gn"},
    {"Bermuda", "h R; uj; s 8 3 WWW/WRW/WWW/.W."},
    {"British Virgin Islands", "h N; uj; s 8 3 GGG/GWG/GWG/.G."},
    {"Canada", "v R3 W6 R3; s 3 2 ..RR../.RRRR./RRRRRR/.RRRR./RRRRRR/..RR.."},
    {"Cayman Islands", "h N; uj; s 8 3 RYR/WBW/BWB/.G."},
    {"Costa Rica", "h B2 W1 R4 W1 B2"},
    {"Cuba", "h B W B W B; t R 5.5; s 1 4 .W./WWW/W.W"},
    {"Dominica", "h G; r Y 4 0 1 10; r K 5 0 1 10; r W 6 0 1 10; r Y 0 3 12 1; r K 0 4 12 1; r W 0 5 12 1;"
                 " o R 5.5 4.5 2; d P 5,4"},
    {"Dominican Republic", "h W; r N 0 0 5 4; r R 7 0 5 4; r R 0 6 5 4; r N 7 6 5 4"},
    {"El Salvador", "h B W B; s 5 4 GY/YG"},
    {"Greenland", "h W R; clip 0 0 12 5; o R 4.5 5 3; clip 0 5 12 5; o W 4.5 5 3; clip"},
    {"Grenada", "h R; p Y 1,1 11,1 6,5; p Y 1,9 11,9 6,5; p G 1,1 6,5 1,9; p G 11,1 6,5 11,9; o R 6 5 1.5;"
                " d Y 3,0 6,0 9,0 3,9 6,9 9,9; d S 2,5"},
    {"Guatemala", "v C W C; s 5 4 GG/nG"},
    {"Haiti", "h B R; r W 4 3 4 4; s 5 3 GG/nn; r G 4 6 4 1"},
    {"Honduras", "h b W b; d b 3,3 8,3 3,6 8,6; r b 5 4 2 2"},
    {"Jamaica", "h G; p K 0,0 6,5 0,10; p K 12,0 6,5 12,10; X Y 1.8"},
    {"Martinique", "h G K; t R 6"},
    {"Mexico", "v D W R; s 5 4 nn/Gn"},
    {"Montserrat", "h N; uj; s 8 3 AAA/AnA/GnG/.G."},
    {"Nicaragua", "h b W b; s 5 4 .Y/AG"},
    {"Panama", "r W 0 0 6 5; r R 6 0 6 5; r B 0 5 6 5; r W 6 5 6 5; s 2 1 .B./BBB/B.B; s 8 6 .R./RRR/R.R"},
    {"Puerto Rico", "h R W R W R; t B 6; s 1 4 .W./WWW/W.W"},
    {"Saint Kitts and Nevis", "h R; tri G tl; b Y 3.6 /; b K 2.2 /; d W 4,6 7,3"},
    {"Saint Lucia", "h C; p W 6,1 9.6,9 2.4,9; p K 6,2.2 8.8,9 3.2,9; p Y 6,5.2 8.4,9 3.6,9"},
    {"Saint Pierre and Miquelon", "h b; s 0 0 RGR/GWG/RGR/WKW/KWK/WKW/RYR/RRR/RYR/RRR;"
                                  " s 5 1 ..Y../.YYY./YYYYY/..n../nnnnn; r W 3 8 9 1"},
    {"Saint Vincent and the Grenadines", "v B3 Y6 G3; s 3 2 .G..G./GGGGGG/.G..G./..GG../.GGGG./..GG.."},
    {"Trinidad and Tobago", "h R; b W 3.8 \\; b K 2.6 \\"},
    {"Turks and Caicos Islands", "h N; uj; s 8 3 YYY/YOY/YGY/.Y."},
    {"USA", "h R W R W R W R W R W; r N 0 0 5 5; d W 1,1 3,1 2,2 1,3 3,3"},
    {"Virgin Islands", "h W; s 3 1 Y.YY.Y/YYYYYY/.YRRY./.YWBY./..BB../.Y..Y.; s 0 3 b.b/b.b/.b.; s 10 3 b/b/b"},
};

// Points may lie outside the field, as in Guyana's 0,-0.7, because only samples within the clip
// area are tested. Guyana's triangles are stacked from the widest to the narrowest, so each leaves
// a thin rim of the one before it and their order matters.
constexpr FlagDesign kSouthAmerica[] = {
    {"Unknown", kUnknown},
    {"Argentina", "h C W C; r Y 5 4 2 2"},
    {"Bolivia", "h R Y G"},
    {"Brazil", "h G; p Y 6,1 11,5 6,9 1,5; o N 6 5 2.2"},
    {"Chile", "h W R; r B 0 0 4 5; s 1 1 .W./WWW/W.W"},
    {"Colombia", "h Y5 B3 R2"},
    {"Equador", "h Y5 B3 R2; s 5 3 nn/CG/Gn"},
    {"Falkland Islands", "h N; uj; s 8 3 CCC/CWC/BBB/.B."},
    {"Guyana", "h G; p W 0,-0.7 12.6,5 0,10.7; p Y 0,0.5 11.2,5 0,9.5; p K 0,-0.5 6.6,5 0,10.5;"
               " p R 0,0.7 5.6,5 0,9.3"},
    {"Paraquay", "h R W B; s 5 4 GG/GG"},
    {"Peru", "v R W R"},
    {"South Georgia", "h N; uj; s 8 3 WWW/GYG/WBW/.W."},
    {"Suriname", "h G2 W1 R4 W1 G2; s 5 4 .Y./YYY/Y.Y"},
    {"Uruquay", "h W B W B W B W B W B; r W 0 0 5 5; s 0 0 .Y.Y./YYYYY/.YYY./YYYYY/.Y.Y."},
    {"Venezuela", "h Y B R; d W 2,5 3,4 5,3 6,3 8,4 9,5"},
};

// The order of operations carries the design here too: Palau's disc needs its ground first, and
// Vanuatu's black and yellow triangles are nested by painting ever smaller ones on top.
constexpr FlagDesign kOceania[] = {
    {"Unknown", kUnknown},
    {"American Samoa", "h N; p W 12,-0.6 0,5 12,10.6; p R 12,0.8 1.6,5 12,9.2; s 7 4 Yn/nY"},
    {"Australia", "h N; uj; s 2 6 .W./WWW/.W.; d W 9,1 7,4 10,3 9,8 9,5"},
    {"Cook Islands", "h N; uj; ring W 9 5 2.3 0.8"},
    {"Fiji", "h C; uj; s 8 3 RYR/WRW/RRR/WRW/.W."},
    {"French Polynesia", "h R2 W6 R2; o Y 6 5 2.2; clip 0 5 12 5; o b 6 5 2.2; clip; r R 5 4 2 1"},
    {"Guam", "h R; r N 1 1 10 8; s 4 2 .RR./RCCR/RGCR/RGbR/RYYR/.RR."},
    {"Kiribati", "h R5 W1 B1 W1 B1 W1; clip 0 0 12 5; o Y 6 5 2.4; clip; s 3 1 YY..YY/..YY.."},
    {"Marshall Islands", "h B; p O 0,10 12,0 12,1.8; p W 0,10 12,1.8 12,3.6; s 1 1 .W./WWW/.W."},
    {"Micronesia", "h C; d W 5,1 6,1 5,8 6,8 2,4 2,5 9,4 9,5"},
    {"Nauru", "h N; r Y 0 4 12 1; s 1 6 .W./WWW/.W."},
    {"New Zealand", "h N; uj; s 8 0 .W./WRW/.W.; s 6 3 .W./WRW/.W.; s 9 2 .W./WRW/.W.; s 8 6 .W./WRW/.W."},
    {"Niue", "h Y; uj; d Y 3,2"},
    {"Norfolk Island", "v G3 W6 G3; s 4 1 .GG./.GG./GGGG/.GG./GGGG/GGGG/.nn."},
    {"Northern Mariana Islands", "h b; ring S 6 5 3.2 1; r e 5 4 2 4; s 4 2 .WW./WWWW"},
    {"Palau", "h A; o Y 5 5 2.8"},
    {"Papua New Guinea", "h K; tri R tr; s 7 1 YY../.YYY/..Y.; d W 2,5 1,7 3,7 2,9"},
    {"Pitcairn Islands", "h N; uj; s 8 3 GGG/BYB/BYB/.B."},
    {"Samoa", "h R; r N 0 0 6 5; d W 3,0 1,2 4,1 3,3"},
    {"Solomon Islands", "h b; tri G br; b Y 1.4 /; d W 1,1 3,1 2,2 1,3 3,3"},
    {"Tonga", "h R; r W 0 0 5 5; r R 2 1 1 3; r R 1 2 3 1"},
    {"Tuvalu", "h A; uj; d Y 8,1 10,2 9,4 11,4 8,6 10,7 7,8 9,9 11,8"},
    {"Vanuatu", "h R3 K1 Y2 K1 G3; p K 0,-1.4 7,5 0,11.4; p Y 0,-0.4 5.9,5 0,10.4; r Y 5 4 7 2;"
                " p K 0,0.8 4.6,5 0,9.2; s 1 4 .Y/Y./.Y"},
    {"Wallis and Futuna", "h R; s 0 0 BWRW/BWRW/BWRW/WWWW; s 6 3 W...W/.W.W./..W../.W.W./W...W"},
};

// Diagonal flags paint a ground, then a triangle over half of it, then bands that hide the seam.
// In Tanzania the black band of width 2.2 lies on a yellow one of 3.4, which leaves (3.4 - 2.2) /
// 2 = 0.6 pixels of yellow on either side.
constexpr FlagDesign kAfrica[] = {
    {"Unknown", kUnknown},
    {"Algeria", "v D W; s 3 1 ..RR/.R../RR../RR../RR../RR../.R../..RR; * R 6 4 3"},
    {"Angola", "h R K; ring Y 6 5.2 2.2 0.9; seg Y 4,7 8,3 0.9"},
    {"Benin", "h Y R; r G 0 0 5 10"},
    {"Botswana", "h C3 W1 K2 W1 C3"},
    {"Burkina Faso", "h R G; * Y 4 3 4"},
    {"Burundi", "h R; p G 0,0 6,5 0,10; p G 12,0 6,5 12,10; X W 1.6; o W 6 5 2.4; d R 6,3 4,6 8,6"},
    {"Cameroon", "v G R Y; * Y 5 4 3"},
    {"Cape Verde", "h B5 W1 R1 W1 B2; s 2 3 .Y.Y./Y...Y/...../Y...Y/.Y.Y."},
    {"Central African Republic", "h B2 W3 G3 Y2; r R 5 0 2 10; s 1 0 .Y./YYY"},
    {"Chad", "v N Y R"},
    {"Comoros", "h Y2 W3 R3 B2; t G 5.5; o W 2 5 1.8; o G 2.6 5 1.5; d W 3,3 3,4 3,5 3,6"},
    {"Congo Republic", "h R; tri G tl; b Y 2.8 /"},
    {"Congo Democratic Republic", "h A; b Y 3.2 /; b R 2.2 /; s 1 1 .Y./YYY/Y.Y"},
    {"Djibouti", "h C G; t W 6; s 1 4 .R./RRR/R.R"},
    {"Egypt", "h R W K; r g 5 4 2 2"},
    {"Equatorial Guinea", "h G W R; t b 3.5; s 5 4 ee/GG"},
    {"Eritrea", "h G c; p R 0,0 12,5 0,10; ring g 3 5 1.7 0.8"},
    {"Ethiopia", "h G Y R; o B 6 5 2.9; * Y 4 3 4"},
    {"Gabon", "h G Y b"},
    {"Gambia", "h R3 W1 B2 W1 G3"},
    {"Ghana", "h R Y G; * K 4 3 4"},
    {"Guinea", "v R Y G"},
    {"Guinea-Bissau", "h Y G; r R 0 0 4 10; * K 1 4 3"},
    {"Ivory Coast (Cote Divoire)", "v O W G"},
    {"Kenya", "h K3 W1 R2 W1 G3; seg W 3,1 9,9 0.8; seg W 9,1 3,9 0.8; s 4 1 .KK./KRRK/KWWK/KRRK/KWWK/KRRK/.KK."},
    {"Lesotho", "h B3 W4 G3; s 3 3 ..KK../.KKKK./KKKKKK"},
    {"Liberia", "h R W R W R W R W R W; r N 0 0 5 5; s 1 1 .W./WWW/W.W"},
    {"Libya", "h R2 K6 G2; o W 5.6 5 1.9; o K 6.2 5 1.6; d W 7,5"},
    {"Madagascar", "h R G; r W 0 0 4 10"},
    {"Malawi", "h K R G; clip 0 0 12 3; o R 6 3.2 1.9; clip; d R 3,1 4,0 7,0 8,1"},
    {"Mali", "v G Y R"},
    {"Mauretania", "h R1 G8 R1; o Y 6 4.4 3; o G 6 3.4 2.9; * Y 5 2 3"},
    {"Mauritius", "h R2 N3 Y3 G2"},
    {"Morocco", "h R; s 4 2 ..D../DDDDD/.D.D./.DDD./D...D"},
    {"Mozambique", "h G3 W1 K2 W1 Y3; t R 5.5; * Y 0 4 3"},
    {"Namibia", "h G; tri B tl; b W 3.4 /; b R 2.2 /; o Y 2.2 2.2 1.3"},
    {"Niger", "h O W G; o O 6 5 1.3"},
    {"Nigeria", "v G W G"},
    {"Rwanda", "h A5 Y3 D2; s 7 0 Y.Y.Y/.YYY./YYYYY/.YYY./Y.Y.Y"},
    {"Saint Helena", "h N; uj; s 8 3 YYY/AAA/AWA/.A."},
    {"Sao Tome and Principe", "h G3 Y4 G3; t R 4; s 5 4 .K./KKK/K.K; s 8 4 .K./KKK/K.K"},
    {"Senegal", "v G Y R; * G 5 4 3"},
    {"Seychelles", "h B; p Y 0,10 4,0 8,0; p R 0,10 8,0 12,0 12,3.3; p W 0,10 12,3.3 12,6.7;"
                   " p G 0,10 12,6.7 12,10"},
    {"Sierra Leone", "h G W b"},
    {"Somalia", "h c; * W 3 2 6"},
    {"South Africa", "h R B; seg W 0,0 5,5 3.4; seg W 0,10 5,5 3.4; r W 5 3 7 4; seg G 0,0 5,5 1.9;"
                     " seg G 0,10 5,5 1.9; r G 5 4 7 2; t Y 4.2; t K 3.4"},
    {"Sudan", "h R W K; t G 5"},
    {"Swaziland", "h B2 Y1 R4 Y1 B2; s 3 4 .WWKK./WWWKKK/.WWKK."},
    {"Tanzania", "h A; tri G tl; b Y 3.4 /; b K 2.2 /"},
    {"Togo", "h G Y G Y G; r R 0 0 5 6; s 1 2 .W./WWW/W.W"},
    {"Tunisia", "h R; s 3 2 .WWWW./WWRRWW/WRWWRW/WRWRRW/WWRRWW/.WWWW."},
    {"Uganda", "h K1 Y2 R2 K2 Y2 R1; o W 6 5 2.3; s 5 3 .Y/.K/EK/.E"},
    {"Zambia", "h G; r R 6 4 2 6; r K 8 4 2 6; r O 10 4 2 6; s 7 1 OO.OO/..O.."},
    {"Zimbabwe", "h G1 Y1 R2 K2 R2 Y1 G1; p K 0,-1 6.2,5 0,11; p W 0,0.1 5.1,5 0,9.9; * R 0 4 3; d Y 2,5"},
};
// clang-format on

// The catalogue's continent sizes: one design per entry, in index order.
static_assert(std::size(kEurope) == 49);
// The counts include entry 0, so the highest valid index here is 51, which is frame number 2051.
// Adding or removing a design shifts the number of each one after it.
static_assert(std::size(kAsia) == 52);
static_assert(std::size(kNorthAmerica) == 36);
static_assert(std::size(kSouthAmerica) == 15);
static_assert(std::size(kOceania) == 24);
static_assert(std::size(kAfrica) == 55);

// The tables differ in length, so each is held as a pointer with its own size, which
// RegisterFlagArt() uses for its range check.
struct Continent {
  const FlagDesign* designs;
  int size;
};
// The position gives the thousands digit of the frame number, counted from 1: 1 is kEurope, 3 is
// kNorthAmerica. Reordering the rows would hand out the wrong flags without any error.
constexpr Continent kContinents[] = {
    {kEurope, int(std::size(kEurope))},           {kAsia, int(std::size(kAsia))},
    {kNorthAmerica, int(std::size(kNorthAmerica))}, {kSouthAmerica, int(std::size(kSouthAmerica))},
    {kOceania, int(std::size(kOceania))},         {kAfrica, int(std::size(kAfrica))},
};

// ---- The renderer.

struct Point {
  // Field coordinates with y growing downwards. Whole numbers are pixel corners, so the centre of
  // pixel (0, 0) is at 0.5, 0.5.
  double x, y;
};

// The 12 x 10 canvas of one flag together with its current clip rectangle. Both ways of painting,
// put() for single pixels and shape() for areas, respect the clip and simply replace what was
// there; nothing is blended.
class Field {
 public:
  static constexpr int kW = 12, kH = 10;

  Field() { reset(); }
  // Widens the clip to the whole field again and leaves the pixels as they are.
  void reset() { x0_ = 0, y0_ = 0, x1_ = kW, y1_ = kH; }
  // The new rectangle is cut to the field but not to the previous clip, so "clip 0 0 12 5"
  // followed by "clip 0 5 12 5" moves from the upper half to the lower one. A rectangle wholly
  // outside the field leaves nothing to paint.
  void clip(int x, int y, int w, int h) {
    x0_ = std::max(0, x), y0_ = std::max(0, y);
    x1_ = std::min(kW, x + w), y1_ = std::min(kH, y + h);
  }
  // These four give the edges of the clip rectangle, not of the field. Stripes, saltires, bands
  // and triangles are laid out from them and therefore fit themselves to the clip.
  double left() const { return x0_; }
  double top() const { return y0_; }
  double right() const { return x1_; }
  double bottom() const { return y1_; }

  // Pixels outside the clip are dropped without an error, so sprites, crosses and dots may
  // overhang the edges.
  void put(int x, int y, QRgb c) {
    // The clip never reaches beyond the field, so this test also keeps the array index in range.
    if (x >= x0_ && x < x1_ && y >= y0_ && y < y1_) px_[y][x] = c;
  }
  // No range check here: x must be 0 to 11 and y 0 to 9. The callers clamp or loop within those
  // limits.
  QRgb at(int x, int y) const { return px_[y][x]; }

  // Paints every pixel of the clip area that `inside` covers enough of (4 x 4 samples).
  template <typename Inside>
  void shape(QRgb c, const Inside& inside) {
    // The upper limits are exclusive, so an empty clip rectangle runs no pass at all.
    for (int y = y0_; y < y1_; ++y)
      for (int x = x0_; x < x1_; ++x) {
        int hits = 0;
        // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in both directions, so
        // none falls on a pixel edge.
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
        // Two shapes that meet in the middle of a pixel can each reach 8 of the 16 samples; the
        // one painted later then keeps the pixel.
        if (hits >= kFlagStyle.coverage) px_[y][x] = c;
      }
  }

 private:
  // Row first, then column. The zero start value has alpha 0, which marks a pixel as not yet
  // painted.
  QRgb px_[kH][kW] = {};
  // Left and top are inclusive, right and bottom exclusive, always within 0..kW and 0..kH.
  int x0_ = 0, y0_ = 0, x1_ = kW, y1_ = kH;
};

// Even-odd test: follows a ray from the point to the right and flips the answer at each edge it
// crosses. The winding direction of the points does not matter.
bool InPolygon(const std::vector<Point>& poly, double x, double y) {
  bool in = false;
  // j trails i by one and starts at the last point, which closes the polygon without repeating its
  // first point. With no points the loop body never runs and the answer is false.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point& a = poly[i];
    const Point& b = poly[j];
    // The first half is true only if the edge spans the height y, which also rules out b.y == a.y
    // and so a division by zero. For the triangle 0,0 6,5 0,10 and the point (1, 2.5), the upper
    // edge is crossed at x = 3, right of the point, and the hoist edge at x = 0 does not count:
    // one flip, inside.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Projects the point onto the line through a and b, with t = 0 at a and t = 1 at b, and measures
// the distance to that foot point.
double SegmentDistance(Point a, Point b, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // When a and b coincide there is no direction to project on; t = 0 then measures from a, and a
  // "seg" becomes a round dot.
  double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
  // Beyond the ends the nearest point is the end itself, which gives thick lines round ends
  // instead of letting them run on.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// Signed distance from the line through a and b; positive below it (larger y).
double LineSide(Point a, Point b, double x, double y) {
  // The points must differ, since the result is divided by the distance between them.
  const double dx = b.x - a.x, dy = b.y - a.y;
  // The last factor turns the sign round for a line given from right to left, so the order of a
  // and b does not change which side is positive. From (0, 10) to (12, 0) the corner (0, 0) gives
  // (0 * 10 + -10 * 12) / 15.62 = -7.7, negative because it lies above the line.
  return ((x - a.x) * -dy + (y - a.y) * dx) / std::hypot(dx, dy) * (dx >= 0 ? 1 : -1);
}

// Interprets one design. draw() cuts the text into operations and each operation into tokens_,
// apply() carries it out on the Field, and the small readers from ink() to points() turn tokens
// into values. Whatever they cannot read ends in fail(), so a mistyped recipe stops with an
// exception instead of giving a wrong picture.
class Recipe {
 public:
  Recipe(const FlagDesign& design) : design_(design) {}

  QImage draw() {
    // One Field serves the whole recipe, so a clip stays in force for the following operations
    // until the next "clip". It cannot leak into another flag.
    Field f;
    for (std::string_view op : Split(design_.recipe, ';')) {
      // Kept in a member because arg() and the readers built on it look the arguments up there.
      tokens_ = Split(op, ' ');
      // apply() and arg() read tokens_[0] without a check, so there has to be at least one token.
      if (!tokens_.empty()) apply(f);
    }
    // Runs after the last operation, because only then can the check for unpainted pixels be made.
    return Framed(f);
  }

 private:
  // Being noreturn lets functions such as ink() end with a call to it and no return value.
  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error(std::string("flag of ") + design_.country + ": " + why);
  }

  // Returns views into s, trimmed of blanks and with empty parts dropped, so doubled blanks or a
  // trailing ';' do no harm. For sprites this means that an empty row between two slashes would
  // vanish and pull the rest up; a blank row needs at least one '.', as in Kazakhstan's "Y/./Y".
  static std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    while (!s.empty()) {
      const size_t cut = s.find(sep);
      // Without a further separator cut is npos, and substr() then takes all that is left.
      std::string_view part = s.substr(0, cut);
      while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
      while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
      if (!part.empty()) out.push_back(part);
      if (cut == std::string_view::npos) break;
      // Skips the separator along with the part, or the next search would find it again at
      // position 0.
      s.remove_prefix(cut + 1);
    }
    return out;
  }

  QRgb ink(char key) const {
    for (const Ink& i : kInks)
      if (i.key == key) return i.rgb;
    fail(std::string("unknown ink '") + key + "'");
  }
  // The length check catches a stripe weight or a missing ink, such as "R2" or "12" where a single
  // letter belongs.
  QRgb inkAt(size_t i) const {
    const std::string_view t = arg(i);
    if (t.size() != 1) fail("an ink is one letter: " + std::string(t));
    return ink(t[0]);
  }
  // Index 0 is the name of the operation, so arguments count from 1.
  std::string_view arg(size_t i) const {
    if (i >= tokens_.size()) fail("too few arguments to '" + std::string(tokens_[0]) + "'");
    return tokens_[i];
  }
  double number(std::string_view t) const {
    double v = 0;
    // from_chars takes explicit ends, which a view that is not null-terminated needs, and its
    // decimal point does not depend on the locale.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole token must have been used up, otherwise "3x" would pass as 3.
    if (ec != std::errc() || end != t.data() + t.size()) fail("not a number: " + std::string(t));
    return v;
  }
  double num(size_t i) const { return number(arg(i)); }
  // Rounds to the nearest whole number, so 2.6 becomes 3.
  int whole(size_t i) const { return int(std::lround(num(i))); }
  Point point(size_t i) const {
    const std::string_view t = arg(i);
    // Splits at the first comma: "9.6,9" gives 9.6 and 9. A second comma stays in the y part and
    // is then refused by number().
    const size_t comma = t.find(',');
    if (comma == std::string_view::npos) fail("not a point: " + std::string(t));
    return {number(t.substr(0, comma)), number(t.substr(comma + 1))};
  }
  // Takes all tokens to the end of the operation, so points can only be the last arguments. With
  // none left the result is empty.
  std::vector<Point> points(size_t from) const {
    std::vector<Point> out;
    for (size_t i = from; i < tokens_.size(); ++i) out.push_back(point(i));
    return out;
  }

  // Rows may differ in length, since each is read to its own end. Letters are looked up even where
  // put() drops the pixel, so an unknown ink is reported in any position.
  void sprite(Field& f, int x, int y, std::string_view rows) const {
    int row = 0;
    for (std::string_view line : Split(rows, '/')) {
      for (size_t col = 0; col < line.size(); ++col)
        if (line[col] != '.') f.put(x + int(col), y + row, ink(line[col]));
      ++row;
    }
  }

  // The stripes divide the clip rectangle along their direction in proportion to their weights.
  // Across that direction they run the full length, cut by put().
  void stripes(Field& f, bool horizontal) const {
    struct Band {
      QRgb colour;
      int weight;
    };
    std::vector<Band> bands;
    int total = 0;
    for (size_t i = 1; i < tokens_.size(); ++i) {
      const std::string_view t = tokens_[i];
      // The first letter is the ink and the rest its weight, cut to a whole number: "R7" is red
      // with weight 7, "W" white with weight 1.
      const int weight = t.size() > 1 ? int(number(t.substr(1))) : 1;
      bands.push_back({ink(t[0]), weight});
      total += weight;
    }
    // A total of zero would make the divisions below meaningless.
    if (bands.empty() || total <= 0) fail("stripes without inks");
    const int start = int(horizontal ? f.top() : f.left());
    const int span = int(horizontal ? f.bottom() - f.top() : f.right() - f.left());
    int sum = 0;
    for (const Band& band : bands) {
      // Each border is rounded from the running sum, not from a stripe's own width, so neighbours
      // share a border and the last one ends exactly at the edge. "h W B R" on 10 rows puts the
      // borders at 0, 3, 7 and 10, giving 3, 4 and 3 rows with no gap.
      const int from = start + int(std::lround(double(sum) * span / total));
      sum += band.weight;
      const int to = start + int(std::lround(double(sum) * span / total));
      for (int k = from; k < to; ++k)
        for (int j = 0; j < (horizontal ? Field::kW : Field::kH); ++j)
          horizontal ? f.put(j, k, band.colour) : f.put(k, j, band.colour);
    }
  }

  // Carries out the operation in tokens_. The chain compares whole names, so the order of the
  // branches is free, and a new operation needs its own branch before the final else.
  void apply(Field& f) {
    const std::string_view op = tokens_[0];
    // The corners are those of the clip rectangle at this moment; the diagonals of X, b and tri
    // and the hoist of t follow it.
    const Point tl{f.left(), f.top()}, tr{f.right(), f.top()};
    const Point bl{f.left(), f.bottom()}, br{f.right(), f.bottom()};
    if (op == "h" || op == "v") {
      stripes(f, op == "h");
    } else if (op == "r") {
      const QRgb c = inkAt(1);
      const int x = whole(2), y = whole(3), w = whole(4), h = whole(5);
      for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) f.put(xx, yy, c);
    } else if (op == "d") {
      const QRgb c = inkAt(1);
      // Cuts to whole pixels; a fraction is ignored.
      for (const Point& p : points(2)) f.put(int(p.x), int(p.y), c);
    } else if (op == "s") {
      sprite(f, whole(1), whole(2), arg(3));
    } else if (op == "uj") {
      sprite(f, 0, 0, kUnionCanton);
    } else if (op == "+") {
      const QRgb c = inkAt(1);
      const int x = whole(2), y = whole(3), w = whole(4);
      // One loop serves both bars by running to the longer side; put() drops rows 10 and 11 of the
      // upright bar. "+ W 3 4 2" fills columns 3 and 4 and rows 4 and 5.
      for (int k = 0; k < w; ++k)
        for (int j = 0; j < std::max(Field::kW, Field::kH); ++j) f.put(x + k, j, c), f.put(j, y + k, c);
    } else if (op == "X") {
      const QRgb c = inkAt(1);
      // The width is split evenly over both sides of the diagonal, which is compared by absolute
      // distance.
      const double half = num(2) / 2;
      f.shape(c, [&](double x, double y) {
        return std::abs(LineSide(tl, br, x, y)) < half || std::abs(LineSide(bl, tr, x, y)) < half;
      });
    } else if (op == "b") {
      const QRgb c = inkAt(1);
      const double half = num(2) / 2;
      const std::string_view dir = arg(3);
      // Operation, ink, width and direction make four tokens; a fifth is the optional shift.
      const double off = tokens_.size() > 4 ? num(4) : 0;
      if (dir != "/" && dir != "\\") fail("a band runs '/' or '\\'");
      const Point a = dir == "/" ? bl : tl, b = dir == "/" ? tr : br;
      // LineSide() measures at right angles to the diagonal, so off does too. On the full field a
      // shift of 1.1 moves the band by 1.1 * 15.62 / 12 = 1.43 pixels straight down; a negative
      // value moves it up.
      f.shape(c, [&](double x, double y) { return std::abs(LineSide(a, b, x, y) - off) < half; });
    } else if (op == "tri") {
      const QRgb c = inkAt(1);
      const std::string_view corner = arg(2);
      if (corner == "tl" || corner == "br") {
        // The top left corner lies above the rising diagonal, where LineSide() is negative; the
        // factor makes the wanted side positive for either corner.
        const double sign = corner == "tl" ? -1 : 1;
        f.shape(c, [&](double x, double y) { return sign * LineSide(bl, tr, x, y) > 0; });
      } else if (corner == "tr" || corner == "bl") {
        // The same for the falling diagonal, with the top right corner above it.
        const double sign = corner == "tr" ? -1 : 1;
        f.shape(c, [&](double x, double y) { return sign * LineSide(tl, br, x, y) > 0; });
      } else {
        fail("a corner is tl, tr, bl or br");
      }
    } else if (op == "t") {
      const QRgb c = inkAt(1);
      // The apex sits halfway down the clip rectangle: "t R 6" on the full field has its tip at
      // (6, 5). A depth with a fraction is allowed.
      const double depth = num(2), mid = (f.top() + f.bottom()) / 2;
      const std::vector<Point> poly{tl, {f.left() + depth, mid}, bl};
      f.shape(c, [&](double x, double y) { return InPolygon(poly, x, y); });
    } else if (op == "p") {
      const QRgb c = inkAt(1);
      const std::vector<Point> poly = points(2);
      if (poly.size() < 3) fail("a polygon needs three points");
      f.shape(c, [&](double x, double y) { return InPolygon(poly, x, y); });
    } else if (op == "pe") {
      polygonWithEdge(f, inkAt(1), inkAt(2), points(3));
    } else if (op == "o" || op == "ring") {
      const QRgb c = inkAt(1);
      const double cx = num(2), cy = num(3), r = num(4);
      // A disc and a ring share the test below; a negative half marks the disc, which has no line
      // width.
      const double half = op == "ring" ? num(5) / 2 : -1;
      f.shape(c, [&](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        // The ring's line is centred on the radius: "ring W 9 5 2.3 0.8" covers distances from 1.9
        // to 2.7.
        return half < 0 ? d < r : std::abs(d - r) < half;
      });
    } else if (op == "dots") {
      const QRgb c = inkAt(1);
      const double cx = num(2), cy = num(3), r = num(4);
      const int n = whole(5);
      for (int k = 0; k < n; ++k) {
        // Angle 0 points straight up, and as y grows downwards the dots go round clockwise.
        const double a = 2 * M_PI * k / n;
        // floor() finds the pixel that holds the point, also left of or above the field, where a
        // cast would round -0.5 up to column 0. The first of "dots Y 6 5 3.6 12" is at (6, 1.4),
        // which is pixel (6, 1).
        f.put(int(std::floor(cx + r * std::sin(a))), int(std::floor(cy - r * std::cos(a))), c);
      }
    } else if (op == "*") {
      const QRgb c = inkAt(1);
      const int x = whole(2), y = whole(3), n = whole(4);
      // The height is the index into kStars, whose entries 0 to 2 are empty fillers.
      if (n < 3 || n >= int(std::size(kStars))) fail("stars are 3 to 7 rows high");
      int row = 0;
      for (std::string_view line : Split(kStars[n], '/')) {
        for (size_t col = 0; col < line.size(); ++col)
          if (line[col] == '#') f.put(x + int(col), y + row, c);
        ++row;
      }
    } else if (op == "seg") {
      const QRgb c = inkAt(1);
      const Point a = point(2), b = point(3);
      const double half = num(4) / 2;
      f.shape(c, [&](double x, double y) { return SegmentDistance(a, b, x, y) < half; });
    } else if (op == "clip") {
      // A lone "clip" has only its name as a token and lifts the restriction.
      if (tokens_.size() == 1)
        f.reset();
      else
        f.clip(whole(1), whole(2), whole(3), whole(4));
    } else {
      // A mistyped name must not be skipped silently, as the flag would then merely lack a part.
      fail("unknown operation '" + std::string(op) + "'");
    }
  }

  // A filled polygon whose pixels next to the outside (or the field's edge) take the edge ink.
  void polygonWithEdge(Field& f, QRgb fill, QRgb edge, const std::vector<Point>& poly) const {
    // The shape is recorded in full before anything is painted, because the edge test looks at
    // neighbours to the right and below as well.
    bool in[Field::kH][Field::kW] = {};
    // A separate Field with an unrestricted clip, so that the edge follows the polygon and not the
    // clip of f. The painting below still obeys that clip.
    Field probe;
    // Any opaque colour would do; it only has to differ from the zero of untouched pixels.
    const QRgb mark = qRgb(1, 2, 3);
    probe.shape(mark, [&](double x, double y) { return InPolygon(poly, x, y); });
    for (int y = 0; y < Field::kH; ++y)
      for (int x = 0; x < Field::kW; ++x) in[y][x] = probe.at(x, y) == mark;
    // Positions off the field count as outside, which gives the edge ink to polygon pixels on the
    // field's border. The range test has to come before the array access.
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < Field::kW && y < Field::kH && in[y][x]; };
    for (int y = 0; y < Field::kH; ++y)
      for (int x = 0; x < Field::kW; ++x)
        if (in[y][x])
          f.put(x, y, inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1) ? fill : edge);
  }

  // The field lit from the upper left, inside a dark frame that keeps a hint of
  // the colour beside it.
  QImage Framed(const Field& f) const {
    const FlagStyle& s = kFlagStyle;
    QImage img(s.width, s.height, QImage::Format_ARGB32);
    const QColor outline = style::kOutline;
    for (int y = 0; y < s.height; ++y) {
      // A pixel of Format_ARGB32 is one 32-bit QRgb, so the row can be written directly.
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < s.width; ++x) {
        // A frame pixel takes the nearest field pixel: x = 0 and x = 1 both read column 0, x = 12
        // and x = 13 both read column 11. The corners read the field's corners.
        const int fx = std::clamp(x - 1, 0, Field::kW - 1), fy = std::clamp(y - 1, 0, Field::kH - 1);
        const QRgb c = f.at(fx, fy);
        // No ink has alpha 0, so this finds pixels that the recipe left out.
        if (qAlpha(c) == 0) fail("the field is not covered everywhere");
        const bool frame = x == 0 || y == 0 || x == s.width - 1 || y == s.height - 1;
        int rgb[3] = {qRed(c), qGreen(c), qBlue(c)};
        if (frame) {
          const int o[3] = {outline.red(), outline.green(), outline.blue()};
          // Moves each channel 60 percent of the way to the outline: from 220 towards 20 it lands
          // on 220 - 200 * 0.6 = 100.
          for (int k = 0; k < 3; ++k) rgb[k] = int(std::lround(rgb[k] + (o[k] - rgb[k]) * s.frameToOutline));
        } else {
          // The factor is 1.05 in the upper left corner, 0.95 in the lower right and exactly 1 in
          // the other two.
          const double lit = 1 + s.sheen * (1 - double(fx) / (Field::kW - 1) - double(fy) / (Field::kH - 1));
          // The clamp is needed for light inks: 255 * 1.05 would give 268 and spill out of the
          // channel.
          for (int k = 0; k < 3; ++k) rgb[k] = std::clamp(int(std::lround(rgb[k] * lit)), 0, 255);
        }
        const QRgb out = qRgb(rgb[0], rgb[1], rgb[2]);
        // Tested on the finished colour, since the frame and the sheen have changed the ink by
        // now. A pixel of this value would show as a hole in the list.
        if (out == qRgb(255, 0, 0)) fail("pure red is the lists' transparent colour");
        line[x] = out;
      }
    }
    return img;
  }

  // A reference, not a copy: the design must outlive the Recipe. The entries of the constant
  // tables do.
  const FlagDesign& design_;
  // The operation being carried out, its name first; replaced for each operation by draw().
  std::vector<std::string_view> tokens_;
};

QImage DrawFlag(const FlagDesign& design) { return Recipe(design).draw(); }

}  // namespace

// Only stores the routine. A recipe is read when its flag is generated, so a mistake in one shows
// up then and not at registration.
void RegisterFlagArt(ArtTable& t) {
  // One routine for the whole family: frameNumber = continent * 1000 + index.
  t.pictures["Flag"] = [](const ManifestEntry& e) {
    // Frame number 2010 gives continent 2 and index 10, which is China in kAsia.
    const int continent = e.frameNumber / 1000, index = e.frameNumber % 1000;
    // Numbers below 1000, negative ones included, give a continent below 1 and stop at the first
    // test. The size is looked up last, when the continent is known to be valid.
    if (continent < 1 || continent > int(std::size(kContinents)) || index >= kContinents[continent - 1].size)
      throw std::runtime_error(e.name + ": no such catalogue entry");
    return std::vector<Frame>{{DrawFlag(kContinents[continent - 1].designs[index]), 0}};
  };
}

}  // namespace vellory::assets
