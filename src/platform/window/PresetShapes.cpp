// The preset shapes of DrawingML as data: every shape of the file format's list of preset geometries,
// written in a compact notation of the same guides and paths a custom geometry spells out in markup
// (see ShapeGeometry.cpp for the reader):
//   shape NAME / like NAME [transpose] [fliph] [flipv] / av NAME DEFAULT / gd NAME OP ARG... /
//   rect L T R B / path [w=N h=N] [fill=none|lighten|lightenLess|darken|darkenLess] [stroke=0] /
//   M x y, L x y, A wR hR startAngle sweepAngle, C x1 y1 x2 y2 x3 y3, Q x1 y1 x2 y2, Z
// Angles are in 60000ths of a degree, clockwise; lengths in the shape's own unit, from its top left.
// A "like" shape is another one turned about (a down ribbon is an up ribbon flipped).
namespace hostwindow {

// Returns the whole catalogue of preset shapes as one block of text in the compact notation, for a
// reader to parse and look up by shape name. Each shape opens with its name and then gives adjust
// values with their defaults, guides built step by step from earlier guides and from built-in
// names such as w, h, ss, hc, vc, wd2 and cd4, an optional text rectangle, and one or more paths.
// A "like" shape has no guides or paths of its own and takes another shape's geometry, turned as
// its flags say. A "use" shape starts from another shape's adjust values and guides;
// wedgeRoundRectCallout, for instance, draws with xt, yt, x1 and x2, which only wedgeRectCallout
// defines. A "paths" line, as in cloudCallout taking cloud's outline, brings in another shape's
// paths before the shape's own ones are added.
const char* PresetShapeTable()
{
    return R"~(
# ---------------------------------------------------------------- lines and basic shapes
shape line
path fill=none
M l t L r b

shape lineInv
path fill=none
M l b L r t

shape rect
path
M l t L r t L r b L l b Z

shape triangle
av adj 50000
gd a pin 0 adj 100000
gd x1 */ w a 200000
gd x2 */ w a 100000
gd x3 +- x1 wd2 0
rect x1 vc x3 b
path
M l b L x2 t L r b Z

shape rtTriangle
gd it */ h 7 12
gd ir */ w 7 12
gd ib */ h 11 12
rect l it ir ib
path
M l b L l t L r b Z

shape diamond
gd ir */ w 3 4
gd ib */ h 3 4
rect wd4 hd4 ir ib
path
M l vc L hc t L r vc L hc b Z

shape parallelogram
av adj 25000
gd maxAdj */ 100000 w ss
gd a pin 0 adj maxAdj
gd x1 */ ss a 200000
gd x2 */ ss a 100000
gd x6 +- r 0 x2
gd x5 +- r 0 x1
gd q1 */ 5 a maxAdj
gd q2 +/ 1 q1 12
gd il */ q2 w 1
gd it */ q2 h 1
gd ir +- r 0 il
gd ib +- b 0 it
rect il it ir ib
path
M l b L x2 t L r t L x6 b Z

shape trapezoid
av adj 25000
gd maxAdj */ 50000 w ss
gd a pin 0 adj maxAdj
gd x1 */ ss a 200000
gd x2 */ ss a 100000
gd x3 +- r 0 x2
gd x4 +- r 0 x1
gd il */ wd3 a maxAdj
gd it */ hd3 a maxAdj
gd ir +- r 0 il
rect il it ir b
path
M l b L x2 t L x3 t L r b Z

shape nonIsoscelesTrapezoid
av adj1 25000
av adj2 25000
gd maxAdj */ 50000 w ss
gd a1 pin 0 adj1 maxAdj
gd a2 pin 0 adj2 maxAdj
gd x1 */ ss a1 200000
gd x2 */ ss a1 100000
gd dx3 */ ss a2 100000
gd x3 +- r 0 dx3
gd x4 +/ r x3 2
gd il */ wd3 a1 maxAdj
gd it */ hd3 a1 maxAdj
gd ir +- r 0 il
rect il it ir b
path
M l b L x2 t L x3 t L r b Z

shape pentagon
av hf 105146
av vf 110557
gd swd2 */ wd2 hf 100000
gd shd2 */ hd2 vf 100000
gd svc */ vc vf 100000
gd dx1 cos swd2 1080000
gd dx2 cos swd2 18360000
gd dy1 sin shd2 1080000
gd dy2 sin shd2 18360000
gd x1 +- hc 0 dx1
gd x2 +- hc 0 dx2
gd x3 +- hc dx2 0
gd x4 +- hc dx1 0
gd y1 +- svc 0 dy1
gd y2 +- svc 0 dy2
gd it */ y1 dx2 dx1
rect x2 it x3 y2
path
M x1 y1 L hc t L x4 y1 L x3 y2 L x2 y2 Z

shape hexagon
av adj 25000
av vf 115470
gd maxAdj */ 50000 w ss
gd a pin 0 adj maxAdj
gd shd2 */ hd2 vf 100000
gd x1 */ ss a 100000
gd x2 +- r 0 x1
gd dy1 sin shd2 3600000
gd y1 +- vc 0 dy1
gd y2 +- vc dy1 0
gd q1 */ maxAdj -1 2
gd q2 +- a q1 0
gd q3 ?: q2 4 2
gd q4 ?: q2 3 2
gd q5 ?: q2 q1 0
gd q6 +/ a q5 q1
gd q7 */ q6 q4 -1
gd q8 +- q3 q7 0
gd il */ w q8 24
gd it */ h q8 24
gd ir +- r 0 il
gd ib +- b 0 it
rect il it ir ib
path
M l vc L x1 y1 L x2 y1 L r vc L x2 y2 L x1 y2 Z

shape heptagon
av hf 102572
av vf 105210
gd swd2 */ wd2 hf 100000
gd shd2 */ hd2 vf 100000
gd svc */ vc vf 100000
gd dx1 */ swd2 97493 100000
gd dx2 */ swd2 78183 100000
gd dx3 */ swd2 43388 100000
gd dy1 */ shd2 62349 100000
gd dy2 */ shd2 22252 100000
gd dy3 */ shd2 90097 100000
gd x1 +- hc 0 dx1
gd x2 +- hc 0 dx2
gd x3 +- hc 0 dx3
gd x4 +- hc dx3 0
gd x5 +- hc dx2 0
gd x6 +- hc dx1 0
gd y1 +- svc 0 dy1
gd y2 +- svc dy2 0
gd y3 +- svc dy3 0
rect x2 y1 x5 y3
path
M x1 y2 L x2 y1 L hc t L x5 y1 L x6 y2 L x4 y3 L x3 y3 Z

shape octagon
av adj 29289
gd a pin 0 adj 50000
gd x1 */ ss a 100000
gd x2 +- r 0 x1
gd y2 +- b 0 x1
gd il */ x1 1 2
gd ir +- r 0 il
gd ib +- b 0 il
rect il il ir ib
path
M l x1 L x1 t L x2 t L r x1 L r y2 L x2 b L x1 b L l y2 Z

shape decagon
av vf 105146
gd shd2 */ hd2 vf 100000
gd dx1 cos wd2 2160000
gd dx2 cos wd2 4320000
gd x1 +- hc 0 dx1
gd x2 +- hc 0 dx2
gd x3 +- hc dx2 0
gd x4 +- hc dx1 0
gd dy1 sin shd2 4320000
gd dy2 sin shd2 2160000
gd y1 +- vc 0 dy1
gd y2 +- vc 0 dy2
gd y3 +- vc dy2 0
gd y4 +- vc dy1 0
rect x1 y2 x4 y3
path
M l vc L x1 y2 L x2 y1 L x3 y1 L x4 y2 L r vc L x4 y3 L x3 y4 L x2 y4 L x1 y3 Z

shape dodecagon
gd x1 */ w 2894 21600
gd x2 */ w 7906 21600
gd x3 */ w 13694 21600
gd x4 */ w 18706 21600
gd y1 */ h 2894 21600
gd y2 */ h 7906 21600
gd y3 */ h 13694 21600
gd y4 */ h 18706 21600
rect x1 y1 x4 y4
path
M l y2 L x1 y1 L x2 t L x3 t L x4 y1 L r y2 L r y3 L x4 y4 L x3 b L x2 b L x1 y4 L l y3 Z

shape plus
av adj 25000
gd a pin 0 adj 50000
gd x1 */ ss a 100000
gd x2 +- r 0 x1
gd y2 +- b 0 x1
gd d +- w 0 h
gd il ?: d l x1
gd ir ?: d r x2
gd it ?: d x1 t
gd ib ?: d y2 b
rect il it ir ib
path
M l x1 L x1 x1 L x1 t L x2 t L x2 x1 L r x1 L r y2 L x2 y2 L x2 b L x1 b L x1 y2 L l y2 Z

shape ellipse
gd idx cos wd2 2700000
gd idy sin hd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M l vc A wd2 hd2 cd2 cd4 A wd2 hd2 3cd4 cd4 A wd2 hd2 0 cd4 A wd2 hd2 cd4 cd4 Z

shape teardrop
av adj 100000
gd a pin 0 adj 200000
gd r2 sqrt 2
gd tw */ r2 wd2 1
gd th */ r2 hd2 1
gd sw */ tw a 100000
gd sh */ th a 100000
gd dx1 cos sw 2700000
gd dy1 sin sh 2700000
gd x1 +- hc dx1 0
gd y1 +- vc 0 dy1
gd x2 +/ hc x1 2
gd y2 +/ vc y1 2
gd idx cos wd2 2700000
gd idy sin hd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M l vc A wd2 hd2 cd2 cd4 Q x2 t x1 y1 Q r y2 r vc A wd2 hd2 0 cd4 A wd2 hd2 cd4 cd4 Z

shape homePlate
av adj 50000
gd maxAdj */ 100000 w ss
gd a pin 0 adj maxAdj
gd dx1 */ ss a 100000
gd x1 +- r 0 dx1
gd ir +/ x1 r 2
gd x2 */ x1 1 2
rect l t ir b
path
M l t L x1 t L r vc L x1 b L l b Z

shape chevron
av adj 50000
gd maxAdj */ 100000 w ss
gd a pin 0 adj maxAdj
gd x1 */ ss a 100000
gd x2 +- r 0 x1
gd x3 */ x2 1 2
gd dx +- x2 0 x1
gd il ?: dx x1 l
gd ir ?: dx x2 r
rect il t ir b
path
M l t L x2 t L r vc L x2 b L l b L x1 vc Z

shape pieWedge
gd g1 cos w 13500000
gd g2 sin h 13500000
gd x1 +- r g1 0
gd y1 +- b g2 0
rect x1 y1 r b
path
M l b A w h cd2 cd4 L r b Z

shape pie
av adj1 0
av adj2 16200000
gd stAng pin 0 adj1 21599999
gd enAng pin 0 adj2 21599999
gd sw1 +- enAng 0 stAng
gd sw2 +- sw1 21600000 0
gd swAng ?: sw1 sw1 sw2
gd wt1 sin wd2 stAng
gd ht1 cos hd2 stAng
gd dx1 cat2 wd2 ht1 wt1
gd dy1 sat2 hd2 ht1 wt1
gd x1 +- hc dx1 0
gd y1 +- vc dy1 0
gd wt2 sin wd2 enAng
gd ht2 cos hd2 enAng
gd dx2 cat2 wd2 ht2 wt2
gd dy2 sat2 hd2 ht2 wt2
gd x2 +- hc dx2 0
gd y2 +- vc dy2 0
gd idx cos wd2 2700000
gd idy sin hd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M x1 y1 A wd2 hd2 stAng swAng L hc vc Z

shape blockArc
av adj1 10800000
av adj2 0
av adj3 25000
gd stAng pin 0 adj1 21599999
gd istAng pin 0 adj2 21599999
gd a3 pin 0 adj3 50000
gd sw11 +- istAng 0 stAng
gd sw12 +- sw11 21600000 0
gd swAng ?: sw11 sw11 sw12
gd iswAng +- 0 0 swAng
gd wt1 sin wd2 stAng
gd ht1 cos hd2 stAng
gd dx1 cat2 wd2 ht1 wt1
gd dy1 sat2 hd2 ht1 wt1
gd x1 +- hc dx1 0
gd y1 +- vc dy1 0
gd dr */ ss a3 100000
gd iwd2 +- wd2 0 dr
gd ihd2 +- hd2 0 dr
gd wt2 sin iwd2 istAng
gd ht2 cos ihd2 istAng
gd dx2 cat2 iwd2 ht2 wt2
gd dy2 sat2 ihd2 ht2 wt2
gd x2 +- hc dx2 0
gd y2 +- vc dy2 0
path
M x1 y1 A wd2 hd2 stAng swAng L x2 y2 A iwd2 ihd2 istAng iswAng Z

shape donut
av adj 25000
gd a pin 0 adj 50000
gd dr */ ss a 100000
gd iwd2 +- wd2 0 dr
gd ihd2 +- hd2 0 dr
gd idx cos wd2 2700000
gd idy sin hd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M l vc A wd2 hd2 cd2 cd4 A wd2 hd2 3cd4 cd4 A wd2 hd2 0 cd4 A wd2 hd2 cd4 cd4 Z
M dr vc A iwd2 ihd2 cd2 -5400000 A iwd2 ihd2 cd4 -5400000 A iwd2 ihd2 0 -5400000 A iwd2 ihd2 3cd4 -5400000 Z

shape noSmoking
av adj 18750
gd a pin 0 adj 50000
gd dr */ ss a 100000
gd iwd2 +- wd2 0 dr
gd ihd2 +- hd2 0 dr
gd ang at2 w h
gd ct cos ihd2 ang
gd st sin iwd2 ang
gd m mod ct st 0
gd n */ iwd2 ihd2 m
gd drd2 */ dr 1 2
gd dang at2 n drd2
gd dang2 */ dang 2 1
gd swAng +- -10800000 dang2 0
gd t3 at2 w h
gd stAng1 +- t3 0 dang
gd stAng2 +- stAng1 0 cd2
gd ct1 cos ihd2 stAng1
gd st1 sin iwd2 stAng1
gd m1 mod ct1 st1 0
gd n1 */ iwd2 ihd2 m1
gd dx1 cos n1 stAng1
gd dy1 sin n1 stAng1
gd x1 +- hc dx1 0
gd y1 +- vc dy1 0
gd x2 +- hc 0 dx1
gd y2 +- vc 0 dy1
gd idx cos wd2 2700000
gd idy sin hd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M l vc A wd2 hd2 cd2 cd4 A wd2 hd2 3cd4 cd4 A wd2 hd2 0 cd4 A wd2 hd2 cd4 cd4 Z
M x1 y1 A iwd2 ihd2 stAng1 swAng Z
M x2 y2 A iwd2 ihd2 stAng2 swAng Z

shape frame
av adj1 12500
gd a1 pin 0 adj1 50000
gd x1 */ ss a1 100000
gd x4 +- r 0 x1
gd y4 +- b 0 x1
rect x1 x1 x4 y4
path
M l t L r t L r b L l b Z M x1 x1 L x1 y4 L x4 y4 L x4 x1 Z

shape halfFrame
av adj1 33333
av adj2 33333
gd maxAdj2 */ 100000 w ss
gd a2 pin 0 adj2 maxAdj2
gd x1 */ ss a2 100000
gd g1 */ h x1 w
gd g2 +- h 0 g1
gd maxAdj1 */ 100000 g2 ss
gd a1 pin 0 adj1 maxAdj1
gd y1 */ ss a1 100000
gd dx2 */ y1 w h
gd x2 +- r 0 dx2
gd dy2 */ x1 h w
gd y2 +- b 0 dy2
gd cx1 */ x1 1 2
gd cy1 +/ y2 b 2
gd cx2 +/ x2 r 2
gd cy2 */ y1 1 2
path
M l t L r t L x2 y1 L x1 y1 L x1 y2 L l b Z

shape corner
av adj1 50000
av adj2 50000
gd maxAdj1 */ 100000 h ss
gd maxAdj2 */ 100000 w ss
gd a1 pin 0 adj1 maxAdj1
gd a2 pin 0 adj2 maxAdj2
gd x1 */ ss a2 100000
gd dy1 */ ss a1 100000
gd y1 +- b 0 dy1
gd cx1 */ x1 1 2
gd cy1 +/ y1 b 2
gd d +- w 0 h
gd it ?: d y1 t
gd ir ?: d r x1
rect l it ir b
path
M l t L x1 t L x1 y1 L r y1 L r b L l b Z

shape diagStripe
av adj 50000
gd a pin 0 adj 100000
gd x2 */ w a 100000
gd x1 */ x2 1 2
gd x3 +/ x2 r 2
gd y2 */ h a 100000
gd y1 */ y2 1 2
gd y3 +/ y2 b 2
rect l t x3 y3
path
M l y2 L x2 t L r t L l b Z

shape chord
av adj1 2700000
av adj2 16200000
gd stAng pin 0 adj1 21599999
gd enAng pin 0 adj2 21599999
gd sw1 +- enAng 0 stAng
gd sw2 +- sw1 21600000 0
gd swAng ?: sw1 sw1 sw2
gd wt1 sin wd2 stAng
gd ht1 cos hd2 stAng
gd dx1 cat2 wd2 ht1 wt1
gd dy1 sat2 hd2 ht1 wt1
gd wt2 sin wd2 enAng
gd ht2 cos hd2 enAng
gd dx2 cat2 wd2 ht2 wt2
gd dy2 sat2 hd2 ht2 wt2
gd x1 +- hc dx1 0
gd y1 +- vc dy1 0
gd x2 +- hc dx2 0
gd y2 +- vc dy2 0
gd x3 +/ x1 x2 2
gd y3 +/ y1 y2 2
gd midAng0 */ swAng 1 2
gd midAng +- stAng midAng0 cd2
gd idx cos wd2 2700000
gd idy sin hd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M x1 y1 A wd2 hd2 stAng swAng Z

shape arc
av adj1 16200000
av adj2 0
gd stAng pin 0 adj1 21599999
gd enAng pin 0 adj2 21599999
gd sw11 +- enAng 0 stAng
gd sw12 +- sw11 21600000 0
gd swAng ?: sw11 sw11 sw12
gd wt1 sin wd2 stAng
gd ht1 cos hd2 stAng
gd dx1 cat2 wd2 ht1 wt1
gd dy1 sat2 hd2 ht1 wt1
gd x1 +- hc dx1 0
gd y1 +- vc dy1 0
path stroke=0
M x1 y1 A wd2 hd2 stAng swAng L hc vc Z
path fill=none
M x1 y1 A wd2 hd2 stAng swAng

shape plaque
av adj 16667
gd a pin 0 adj 50000
gd x1 */ ss a 100000
gd x2 +- r 0 x1
gd y2 +- b 0 x1
gd il */ x1 70711 100000
gd ir +- r 0 il
gd ib +- b 0 il
rect il il ir ib
path
M l x1 A x1 x1 cd4 -5400000 L x2 t A x1 x1 cd2 -5400000 L r y2 A x1 x1 3cd4 -5400000 L x1 b A x1 x1 0 -5400000 Z

shape can
av adj 25000
gd maxAdj */ 50000 h ss
gd a pin 0 adj maxAdj
gd y1 */ ss a 200000
gd y2 +- y1 y1 0
gd y3 +- b 0 y1
rect l y2 r y3
path stroke=0
M l y1 A wd2 y1 cd2 -10800000 L r y3 A wd2 y1 0 cd2 Z
path stroke=0 fill=lighten
M l y1 A wd2 y1 cd2 cd2 A wd2 y1 0 cd2 Z
path fill=none
M r y1 A wd2 y1 0 cd2 A wd2 y1 cd2 cd2 L r y3 A wd2 y1 0 cd2 L l y1

shape cube
av adj 25000
gd a pin 0 adj 100000
gd y1 */ ss a 100000
gd y4 +- b 0 y1
gd y2 */ y4 1 2
gd y3 +/ y1 b 2
gd x4 +- r 0 y1
gd x2 */ x4 1 2
gd x3 +/ y1 r 2
rect l y1 x4 b
path stroke=0
M l y1 L x4 y1 L x4 b L l b Z
path stroke=0 fill=darkenLess
M x4 y1 L r t L r y4 L x4 b Z
path stroke=0 fill=lightenLess
M l y1 L y1 t L r t L x4 y1 Z
path fill=none
M l y1 L y1 t L r t L r y4 L x4 b L l b Z M l y1 L x4 y1 L r t M x4 y1 L x4 b

shape bevel
av adj 12500
gd a pin 0 adj 50000
gd x1 */ ss a 100000
gd x2 +- r 0 x1
gd y2 +- b 0 x1
rect x1 x1 x2 y2
path stroke=0
M x1 x1 L x2 x1 L x2 y2 L x1 y2 Z
path stroke=0 fill=lightenLess
M l t L r t L x2 x1 L x1 x1 Z
path stroke=0 fill=darkenLess
M l b L x1 y2 L x2 y2 L r b Z
path stroke=0 fill=lighten
M l t L x1 x1 L x1 y2 L l b Z
path stroke=0 fill=darken
M r t L r b L x2 y2 L x2 x1 Z
path fill=none
M l t L r t L r b L l b Z M x1 x1 L x2 x1 L x2 y2 L x1 y2 Z M l t L x1 x1 M l b L x1 y2 M r t L x2 x1 M r b L x2 y2

shape foldedCorner
av adj 16667
gd a pin 0 adj 50000
gd dy2 */ ss a 100000
gd dy1 */ dy2 1 5
gd x1 +- r 0 dy2
gd x2 +- x1 dy1 0
gd y2 +- b 0 dy2
gd y1 +- y2 dy1 0
rect l t r y2
path stroke=0
M l t L r t L r y2 L x1 b L l b Z
path stroke=0 fill=darkenLess
M x1 b L x2 y1 L r y2 Z
path fill=none
M x1 b L x2 y1 L r y2 L x1 b L l b L l t L r t L r y2
# ---------------------------------------------------------------- rounded and snipped rectangles
shape roundRect
av adj 16667
gd a pin 0 adj 50000
gd x1 */ ss a 100000
gd x2 +- r 0 x1
gd y2 +- b 0 x1
gd il */ x1 29289 100000
gd ir +- r 0 il
gd ib +- b 0 il
rect il il ir ib
path
M l x1 A x1 x1 cd2 cd4 L x2 t A x1 x1 3cd4 cd4 L r y2 A x1 x1 0 cd4 L x1 b A x1 x1 cd4 cd4 Z

shape round1Rect
av adj 16667
gd a pin 0 adj 50000
gd dx1 */ ss a 100000
gd x1 +- r 0 dx1
gd idx */ dx1 29289 100000
gd ir +- r 0 idx
rect l t ir b
path
M l t L x1 t A dx1 dx1 3cd4 cd4 L r b L l b Z

shape round2SameRect
av adj1 16667
av adj2 0
gd a1 pin 0 adj1 50000
gd a2 pin 0 adj2 50000
gd tx1 */ ss a1 100000
gd tx2 +- r 0 tx1
gd bx1 */ ss a2 100000
gd bx2 +- r 0 bx1
gd by1 +- b 0 bx1
gd d +- tx1 0 bx1
gd tdx */ tx1 29289 100000
gd bdx */ bx1 29289 100000
gd il ?: d tdx bdx
gd ir +- r 0 il
gd ib +- b 0 bdx
rect il tdx ir ib
path
M tx1 t L tx2 t A tx1 tx1 3cd4 cd4 L r by1 A bx1 bx1 0 cd4 L bx1 b A bx1 bx1 cd4 cd4 L l tx1 A tx1 tx1 cd2 cd4 Z

shape round2DiagRect
av adj1 16667
av adj2 0
gd a1 pin 0 adj1 50000
gd a2 pin 0 adj2 50000
gd x1 */ ss a1 100000
gd y1 +- b 0 x1
gd a */ ss a2 100000
gd x2 +- r 0 a
gd y2 +- b 0 a
gd dx1 */ x1 29289 100000
gd dx2 */ a 29289 100000
gd d +- dx1 0 dx2
gd dx ?: d dx1 dx2
gd ir +- r 0 dx
gd ib +- b 0 dx
rect dx dx ir ib
path
M x1 t L x2 t A a a 3cd4 cd4 L r y1 A x1 x1 0 cd4 L a b A a a cd4 cd4 L l x1 A x1 x1 cd2 cd4 Z

shape snipRoundRect
av adj1 16667
av adj2 16667
gd a1 pin 0 adj1 50000
gd a2 pin 0 adj2 50000
gd x1 */ ss a1 100000
gd dx2 */ ss a2 100000
gd x2 +- r 0 dx2
gd dx3 */ x1 29289 100000
gd x3 +/ x2 r 2
rect dx3 dx3 x3 b
path
M x1 t L x2 t L r dx2 L r b L l b L l x1 A x1 x1 cd2 cd4 Z

shape snip1Rect
av adj 16667
gd a pin 0 adj 50000
gd dx1 */ ss a 100000
gd x1 +- r 0 dx1
gd it */ dx1 1 2
gd ir +/ x1 r 2
rect l it ir b
path
M l t L x1 t L r dx1 L r b L l b Z

shape snip2SameRect
av adj1 16667
av adj2 0
gd a1 pin 0 adj1 50000
gd a2 pin 0 adj2 50000
gd tx1 */ ss a1 100000
gd tx2 +- r 0 tx1
gd bx1 */ ss a2 100000
gd bx2 +- r 0 bx1
gd by1 +- b 0 bx1
gd d +- tx1 0 bx1
gd dx ?: d tx1 bx1
gd il */ dx 1 2
gd ir +- r 0 il
gd it */ tx1 1 2
gd ib +/ by1 b 2
rect il it ir ib
path
M tx1 t L tx2 t L r tx1 L r by1 L bx2 b L bx1 b L l by1 L l tx1 Z

shape snip2DiagRect
av adj1 0
av adj2 16667
gd a1 pin 0 adj1 50000
gd a2 pin 0 adj2 50000
gd lx1 */ ss a1 100000
gd lx2 +- r 0 lx1
gd ly1 +- b 0 lx1
gd rx1 */ ss a2 100000
gd rx2 +- r 0 rx1
gd ry1 +- b 0 rx1
gd d +- lx1 0 rx1
gd dx ?: d lx1 rx1
gd il */ dx 1 2
gd ir +- r 0 il
gd ib +- b 0 il
rect il il ir ib
path
M lx1 t L rx2 t L r rx1 L r ly1 L lx2 b L rx1 b L l ry1 L l lx1 Z

shape flowChartAlternateProcess
gd x2 +- r 0 ssd6
gd y2 +- b 0 ssd6
gd il */ ssd6 29289 100000
gd ir +- r 0 il
gd ib +- b 0 il
rect il il ir ib
path
M l ssd6 A ssd6 ssd6 cd2 cd4 L x2 t A ssd6 ssd6 3cd4 cd4 L r y2 A ssd6 ssd6 0 cd4 L ssd6 b A ssd6 ssd6 cd4 cd4 Z
# ---------------------------------------------------------------- stars and seals
shape star4
av adj 12500
gd a pin 0 adj 50000
gd iwd2 */ wd2 a 50000
gd ihd2 */ hd2 a 50000
gd sdx cos iwd2 2700000
gd sdy sin ihd2 2700000
gd sx1 +- hc 0 sdx
gd sx2 +- hc sdx 0
gd sy1 +- vc 0 sdy
gd sy2 +- vc sdy 0
gd yAdj +- vc 0 ihd2
rect sx1 sy1 sx2 sy2
path
M l vc L sx1 sy1 L hc t L sx2 sy1 L r vc L sx2 sy2 L hc b L sx1 sy2 Z

shape star5
av adj 19098
av hf 105146
av vf 110557
gd a pin 0 adj 50000
gd swd2 */ wd2 hf 100000
gd shd2 */ hd2 vf 100000
gd svc */ vc vf 100000
gd dx1 cos swd2 1080000
gd dx2 cos swd2 18360000
gd dy1 sin shd2 1080000
gd dy2 sin shd2 18360000
gd x1 +- hc 0 dx1
gd x2 +- hc 0 dx2
gd x3 +- hc dx2 0
gd x4 +- hc dx1 0
gd y1 +- svc 0 dy1
gd y2 +- svc 0 dy2
gd iwd2 */ swd2 a 50000
gd ihd2 */ shd2 a 50000
gd sdx1 cos iwd2 20520000
gd sdx2 cos iwd2 3240000
gd sdy1 sin ihd2 3240000
gd sdy2 sin ihd2 20520000
gd sx1 +- hc 0 sdx1
gd sx2 +- hc 0 sdx2
gd sx3 +- hc sdx2 0
gd sx4 +- hc sdx1 0
gd sy1 +- svc 0 sdy1
gd sy2 +- svc 0 sdy2
gd sy3 +- svc ihd2 0
rect sx1 sy1 sx4 sy3
path
M x1 y1 L sx2 sy1 L hc t L sx3 sy1 L x4 y1 L sx4 sy2 L x3 y2 L hc sy3 L x2 y2 L sx1 sy2 Z

shape star6
av adj 28868
av hf 115470
gd a pin 0 adj 50000
gd swd2 */ wd2 hf 100000
gd dx1 cos swd2 1800000
gd x1 +- hc 0 dx1
gd x2 +- hc dx1 0
gd y2 +- vc hd4 0
gd iwd2 */ swd2 a 50000
gd ihd2 */ hd2 a 50000
gd sdx2 */ iwd2 1 2
gd sx1 +- hc 0 iwd2
gd sx2 +- hc 0 sdx2
gd sx3 +- hc sdx2 0
gd sx4 +- hc iwd2 0
gd sdy1 sin ihd2 3600000
gd sy1 +- vc 0 sdy1
gd sy2 +- vc sdy1 0
rect sx1 sy1 sx4 sy2
path
M x1 hd4 L sx2 sy1 L hc t L sx3 sy1 L x2 hd4 L sx4 vc L x2 y2 L sx3 sy2 L hc b L sx2 sy2 L x1 y2 L sx1 vc Z

shape star7
av adj 34601
av hf 102572
av vf 105210
gd a pin 0 adj 50000
gd swd2 */ wd2 hf 100000
gd shd2 */ hd2 vf 100000
gd svc */ vc vf 100000
gd dx1 */ swd2 97493 100000
gd dx2 */ swd2 78183 100000
gd dx3 */ swd2 43388 100000
gd dy1 */ shd2 62349 100000
gd dy2 */ shd2 22252 100000
gd dy3 */ shd2 90097 100000
gd x1 +- hc 0 dx1
gd x2 +- hc 0 dx2
gd x3 +- hc 0 dx3
gd x4 +- hc dx3 0
gd x5 +- hc dx2 0
gd x6 +- hc dx1 0
gd y1 +- svc 0 dy1
gd y2 +- svc dy2 0
gd y3 +- svc dy3 0
gd iwd2 */ swd2 a 50000
gd ihd2 */ shd2 a 50000
gd sdx1 */ iwd2 97493 100000
gd sdx2 */ iwd2 78183 100000
gd sdx3 */ iwd2 43388 100000
gd sdy1 */ ihd2 90097 100000
gd sdy2 */ ihd2 22252 100000
gd sdy3 */ ihd2 62349 100000
gd sx1 +- hc 0 sdx1
gd sx2 +- hc 0 sdx2
gd sx3 +- hc 0 sdx3
gd sx4 +- hc sdx3 0
gd sx5 +- hc sdx2 0
gd sx6 +- hc sdx1 0
gd sy1 +- svc 0 sdy1
gd sy2 +- svc 0 sdy2
gd sy3 +- svc sdy3 0
gd sy4 +- svc ihd2 0
rect sx2 sy1 sx5 sy3
path
M x1 y2 L sx1 sy2 L x2 y1 L sx3 sy1 L hc t L sx4 sy1 L x5 y1 L sx6 sy2 L x6 y2 L sx5 sy3 L x4 y3 L hc sy4 L x3 y3 L sx2 sy3 Z

shape star10
av adj 42533
av hf 105146
gd a pin 0 adj 50000
gd swd2 */ wd2 hf 100000
gd dx1 */ swd2 95106 100000
gd dx2 */ swd2 58779 100000
gd x1 +- hc 0 dx1
gd x2 +- hc 0 dx2
gd x3 +- hc dx2 0
gd x4 +- hc dx1 0
gd dy1 */ hd2 80902 100000
gd dy2 */ hd2 30902 100000
gd y1 +- vc 0 dy1
gd y2 +- vc 0 dy2
gd y3 +- vc dy2 0
gd y4 +- vc dy1 0
gd iwd2 */ swd2 a 50000
gd ihd2 */ hd2 a 50000
gd sdx1 */ iwd2 80902 100000
gd sdx2 */ iwd2 30902 100000
gd sdy1 */ ihd2 95106 100000
gd sdy2 */ ihd2 58779 100000
gd sx1 +- hc 0 iwd2
gd sx2 +- hc 0 sdx1
gd sx3 +- hc 0 sdx2
gd sx4 +- hc sdx2 0
gd sx5 +- hc sdx1 0
gd sx6 +- hc iwd2 0
gd sy1 +- vc 0 sdy1
gd sy2 +- vc 0 sdy2
gd sy3 +- vc sdy2 0
gd sy4 +- vc sdy1 0
rect sx2 sy2 sx5 sy3
path
M x1 y2 L sx2 sy2 L x2 y1 L sx3 sy1 L hc t L sx4 sy1 L x3 y1 L sx5 sy2 L x4 y2 L sx6 vc L x4 y3 L sx5 sy3 L x3 y4 L sx4 sy4 L hc b L sx3 sy4 L x2 y4 L sx2 sy3 L x1 y3 L sx1 vc Z

shape irregularSeal1
gd x5 */ w 4627 21600
gd x12 */ w 8485 21600
gd x21 */ w 16702 21600
gd x24 */ w 14522 21600
gd y3 */ h 6320 21600
gd y6 */ h 8615 21600
gd y9 */ h 13937 21600
gd y18 */ h 13290 21600
rect x5 y3 x21 y9
path w=21600 h=21600
M 10800 5800 L 14522 0 L 14155 5325 L 18380 4457 L 16702 7315 L 21097 8137 L 17607 10475 L 21600 13290 L 16837 12942 L 18145 18095 L 14020 14457 L 13247 19737 L 10532 14935 L 8485 21600 L 7715 15627 L 4762 17617 L 5667 13937 L 135 14587 L 3722 11775 L 0 8615 L 4627 7617 L 370 2295 L 7312 6320 L 8352 2295 Z

shape irregularSeal2
gd x2 */ w 9722 21600
gd x5 */ w 5372 21600
gd x16 */ w 16476 21600
gd x19 */ w 18007 21600
gd y2 */ h 1887 21600
gd y3 */ h 6382 21600
gd y17 */ h 13904 21600
gd y21 */ h 17370 21600
rect x5 y3 x16 y17
path w=21600 h=21600
M 11462 4342 L 14790 0 L 14525 5777 L 18007 3172 L 16380 6532 L 21600 6645 L 16985 9402 L 18270 11290 L 16380 12310 L 18877 15632 L 14640 14350 L 14942 17370 L 12180 15935 L 11612 18842 L 9872 17370 L 8700 19712 L 7527 18125 L 4917 21600 L 4805 18240 L 1285 17825 L 3330 15370 L 0 12877 L 3935 11592 L 1172 8270 L 5372 7817 L 4502 3625 L 8550 6382 L 9722 1887 Z
shape star8
av adj 37500
gd a pin 0 adj 50000
gd iwd2 */ wd2 a 50000
gd ihd2 */ hd2 a 50000
gd dx0 cos wd2 10800000
gd dy0 sin hd2 10800000
gd x0 +- hc dx0 0
gd y0 +- vc dy0 0
gd sdx0 cos iwd2 12150000
gd sdy0 sin ihd2 12150000
gd sx0 +- hc sdx0 0
gd sy0 +- vc sdy0 0
gd dx1 cos wd2 13500000
gd dy1 sin hd2 13500000
gd x1 +- hc dx1 0
gd y1 +- vc dy1 0
gd sdx1 cos iwd2 14850000
gd sdy1 sin ihd2 14850000
gd sx1 +- hc sdx1 0
gd sy1 +- vc sdy1 0
gd dx2 cos wd2 16200000
gd dy2 sin hd2 16200000
gd x2 +- hc dx2 0
gd y2 +- vc dy2 0
gd sdx2 cos iwd2 17550000
gd sdy2 sin ihd2 17550000
gd sx2 +- hc sdx2 0
gd sy2 +- vc sdy2 0
gd dx3 cos wd2 18900000
gd dy3 sin hd2 18900000
gd x3 +- hc dx3 0
gd y3 +- vc dy3 0
gd sdx3 cos iwd2 20250000
gd sdy3 sin ihd2 20250000
gd sx3 +- hc sdx3 0
gd sy3 +- vc sdy3 0
gd dx4 cos wd2 0
gd dy4 sin hd2 0
gd x4 +- hc dx4 0
gd y4 +- vc dy4 0
gd sdx4 cos iwd2 1350000
gd sdy4 sin ihd2 1350000
gd sx4 +- hc sdx4 0
gd sy4 +- vc sdy4 0
gd dx5 cos wd2 2700000
gd dy5 sin hd2 2700000
gd x5 +- hc dx5 0
gd y5 +- vc dy5 0
gd sdx5 cos iwd2 4050000
gd sdy5 sin ihd2 4050000
gd sx5 +- hc sdx5 0
gd sy5 +- vc sdy5 0
gd dx6 cos wd2 5400000
gd dy6 sin hd2 5400000
gd x6 +- hc dx6 0
gd y6 +- vc dy6 0
gd sdx6 cos iwd2 6750000
gd sdy6 sin ihd2 6750000
gd sx6 +- hc sdx6 0
gd sy6 +- vc sdy6 0
gd dx7 cos wd2 8100000
gd dy7 sin hd2 8100000
gd x7 +- hc dx7 0
gd y7 +- vc dy7 0
gd sdx7 cos iwd2 9450000
gd sdy7 sin ihd2 9450000
gd sx7 +- hc sdx7 0
gd sy7 +- vc sdy7 0
gd idx cos iwd2 2700000
gd idy sin ihd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M x0 y0 L sx0 sy0 L x1 y1 L sx1 sy1 L x2 y2 L sx2 sy2 L x3 y3 L sx3 sy3 L x4 y4 L sx4 sy4 L x5 y5 L sx5 sy5 L x6 y6 L sx6 sy6 L x7 y7 L sx7 sy7 Z

shape star12
av adj 37500
gd a pin 0 adj 50000
gd iwd2 */ wd2 a 50000
gd ihd2 */ hd2 a 50000
gd dx0 cos wd2 10800000
gd dy0 sin hd2 10800000
gd x0 +- hc dx0 0
gd y0 +- vc dy0 0
gd sdx0 cos iwd2 11700000
gd sdy0 sin ihd2 11700000
gd sx0 +- hc sdx0 0
gd sy0 +- vc sdy0 0
gd dx1 cos wd2 12600000
gd dy1 sin hd2 12600000
gd x1 +- hc dx1 0
gd y1 +- vc dy1 0
gd sdx1 cos iwd2 13500000
gd sdy1 sin ihd2 13500000
gd sx1 +- hc sdx1 0
gd sy1 +- vc sdy1 0
gd dx2 cos wd2 14400000
gd dy2 sin hd2 14400000
gd x2 +- hc dx2 0
gd y2 +- vc dy2 0
gd sdx2 cos iwd2 15300000
gd sdy2 sin ihd2 15300000
gd sx2 +- hc sdx2 0
gd sy2 +- vc sdy2 0
gd dx3 cos wd2 16200000
gd dy3 sin hd2 16200000
gd x3 +- hc dx3 0
gd y3 +- vc dy3 0
gd sdx3 cos iwd2 17100000
gd sdy3 sin ihd2 17100000
gd sx3 +- hc sdx3 0
gd sy3 +- vc sdy3 0
gd dx4 cos wd2 18000000
gd dy4 sin hd2 18000000
gd x4 +- hc dx4 0
gd y4 +- vc dy4 0
gd sdx4 cos iwd2 18900000
gd sdy4 sin ihd2 18900000
gd sx4 +- hc sdx4 0
gd sy4 +- vc sdy4 0
gd dx5 cos wd2 19800000
gd dy5 sin hd2 19800000
gd x5 +- hc dx5 0
gd y5 +- vc dy5 0
gd sdx5 cos iwd2 20700000
gd sdy5 sin ihd2 20700000
gd sx5 +- hc sdx5 0
gd sy5 +- vc sdy5 0
gd dx6 cos wd2 0
gd dy6 sin hd2 0
gd x6 +- hc dx6 0
gd y6 +- vc dy6 0
gd sdx6 cos iwd2 900000
gd sdy6 sin ihd2 900000
gd sx6 +- hc sdx6 0
gd sy6 +- vc sdy6 0
gd dx7 cos wd2 1800000
gd dy7 sin hd2 1800000
gd x7 +- hc dx7 0
gd y7 +- vc dy7 0
gd sdx7 cos iwd2 2700000
gd sdy7 sin ihd2 2700000
gd sx7 +- hc sdx7 0
gd sy7 +- vc sdy7 0
gd dx8 cos wd2 3600000
gd dy8 sin hd2 3600000
gd x8 +- hc dx8 0
gd y8 +- vc dy8 0
gd sdx8 cos iwd2 4500000
gd sdy8 sin ihd2 4500000
gd sx8 +- hc sdx8 0
gd sy8 +- vc sdy8 0
gd dx9 cos wd2 5400000
gd dy9 sin hd2 5400000
gd x9 +- hc dx9 0
gd y9 +- vc dy9 0
gd sdx9 cos iwd2 6300000
gd sdy9 sin ihd2 6300000
gd sx9 +- hc sdx9 0
gd sy9 +- vc sdy9 0
gd dx10 cos wd2 7200000
gd dy10 sin hd2 7200000
gd x10 +- hc dx10 0
gd y10 +- vc dy10 0
gd sdx10 cos iwd2 8100000
gd sdy10 sin ihd2 8100000
gd sx10 +- hc sdx10 0
gd sy10 +- vc sdy10 0
gd dx11 cos wd2 9000000
gd dy11 sin hd2 9000000
gd x11 +- hc dx11 0
gd y11 +- vc dy11 0
gd sdx11 cos iwd2 9900000
gd sdy11 sin ihd2 9900000
gd sx11 +- hc sdx11 0
gd sy11 +- vc sdy11 0
gd idx cos iwd2 2700000
gd idy sin ihd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M x0 y0 L sx0 sy0 L x1 y1 L sx1 sy1 L x2 y2 L sx2 sy2 L x3 y3 L sx3 sy3 L x4 y4 L sx4 sy4 L x5 y5 L sx5 sy5 L x6 y6 L sx6 sy6 L x7 y7 L sx7 sy7 L x8 y8 L sx8 sy8 L x9 y9 L sx9 sy9 L x10 y10 L sx10 sy10 L x11 y11 L sx11 sy11 Z

shape star16
av adj 37500
gd a pin 0 adj 50000
gd iwd2 */ wd2 a 50000
gd ihd2 */ hd2 a 50000
gd dx0 cos wd2 10800000
gd dy0 sin hd2 10800000
gd x0 +- hc dx0 0
gd y0 +- vc dy0 0
gd sdx0 cos iwd2 11475000
gd sdy0 sin ihd2 11475000
gd sx0 +- hc sdx0 0
gd sy0 +- vc sdy0 0
gd dx1 cos wd2 12150000
gd dy1 sin hd2 12150000
gd x1 +- hc dx1 0
gd y1 +- vc dy1 0
gd sdx1 cos iwd2 12825000
gd sdy1 sin ihd2 12825000
gd sx1 +- hc sdx1 0
gd sy1 +- vc sdy1 0
gd dx2 cos wd2 13500000
gd dy2 sin hd2 13500000
gd x2 +- hc dx2 0
gd y2 +- vc dy2 0
gd sdx2 cos iwd2 14175000
gd sdy2 sin ihd2 14175000
gd sx2 +- hc sdx2 0
gd sy2 +- vc sdy2 0
gd dx3 cos wd2 14850000
gd dy3 sin hd2 14850000
gd x3 +- hc dx3 0
gd y3 +- vc dy3 0
gd sdx3 cos iwd2 15525000
gd sdy3 sin ihd2 15525000
gd sx3 +- hc sdx3 0
gd sy3 +- vc sdy3 0
gd dx4 cos wd2 16200000
gd dy4 sin hd2 16200000
gd x4 +- hc dx4 0
gd y4 +- vc dy4 0
gd sdx4 cos iwd2 16875000
gd sdy4 sin ihd2 16875000
gd sx4 +- hc sdx4 0
gd sy4 +- vc sdy4 0
gd dx5 cos wd2 17550000
gd dy5 sin hd2 17550000
gd x5 +- hc dx5 0
gd y5 +- vc dy5 0
gd sdx5 cos iwd2 18225000
gd sdy5 sin ihd2 18225000
gd sx5 +- hc sdx5 0
gd sy5 +- vc sdy5 0
gd dx6 cos wd2 18900000
gd dy6 sin hd2 18900000
gd x6 +- hc dx6 0
gd y6 +- vc dy6 0
gd sdx6 cos iwd2 19575000
gd sdy6 sin ihd2 19575000
gd sx6 +- hc sdx6 0
gd sy6 +- vc sdy6 0
gd dx7 cos wd2 20250000
gd dy7 sin hd2 20250000
gd x7 +- hc dx7 0
gd y7 +- vc dy7 0
gd sdx7 cos iwd2 20925000
gd sdy7 sin ihd2 20925000
gd sx7 +- hc sdx7 0
gd sy7 +- vc sdy7 0
gd dx8 cos wd2 0
gd dy8 sin hd2 0
gd x8 +- hc dx8 0
gd y8 +- vc dy8 0
gd sdx8 cos iwd2 675000
gd sdy8 sin ihd2 675000
gd sx8 +- hc sdx8 0
gd sy8 +- vc sdy8 0
gd dx9 cos wd2 1350000
gd dy9 sin hd2 1350000
gd x9 +- hc dx9 0
gd y9 +- vc dy9 0
gd sdx9 cos iwd2 2025000
gd sdy9 sin ihd2 2025000
gd sx9 +- hc sdx9 0
gd sy9 +- vc sdy9 0
gd dx10 cos wd2 2700000
gd dy10 sin hd2 2700000
gd x10 +- hc dx10 0
gd y10 +- vc dy10 0
gd sdx10 cos iwd2 3375000
gd sdy10 sin ihd2 3375000
gd sx10 +- hc sdx10 0
gd sy10 +- vc sdy10 0
gd dx11 cos wd2 4050000
gd dy11 sin hd2 4050000
gd x11 +- hc dx11 0
gd y11 +- vc dy11 0
gd sdx11 cos iwd2 4725000
gd sdy11 sin ihd2 4725000
gd sx11 +- hc sdx11 0
gd sy11 +- vc sdy11 0
gd dx12 cos wd2 5400000
gd dy12 sin hd2 5400000
gd x12 +- hc dx12 0
gd y12 +- vc dy12 0
gd sdx12 cos iwd2 6075000
gd sdy12 sin ihd2 6075000
gd sx12 +- hc sdx12 0
gd sy12 +- vc sdy12 0
gd dx13 cos wd2 6750000
gd dy13 sin hd2 6750000
gd x13 +- hc dx13 0
gd y13 +- vc dy13 0
gd sdx13 cos iwd2 7425000
gd sdy13 sin ihd2 7425000
gd sx13 +- hc sdx13 0
gd sy13 +- vc sdy13 0
gd dx14 cos wd2 8100000
gd dy14 sin hd2 8100000
gd x14 +- hc dx14 0
gd y14 +- vc dy14 0
gd sdx14 cos iwd2 8775000
gd sdy14 sin ihd2 8775000
gd sx14 +- hc sdx14 0
gd sy14 +- vc sdy14 0
gd dx15 cos wd2 9450000
gd dy15 sin hd2 9450000
gd x15 +- hc dx15 0
gd y15 +- vc dy15 0
gd sdx15 cos iwd2 10125000
gd sdy15 sin ihd2 10125000
gd sx15 +- hc sdx15 0
gd sy15 +- vc sdy15 0
gd idx cos iwd2 2700000
gd idy sin ihd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M x0 y0 L sx0 sy0 L x1 y1 L sx1 sy1 L x2 y2 L sx2 sy2 L x3 y3 L sx3 sy3 L x4 y4 L sx4 sy4 L x5 y5 L sx5 sy5 L x6 y6 L sx6 sy6 L x7 y7 L sx7 sy7 L x8 y8 L sx8 sy8 L x9 y9 L sx9 sy9 L x10 y10 L sx10 sy10 L x11 y11 L sx11 sy11 L x12 y12 L sx12 sy12 L x13 y13 L sx13 sy13 L x14 y14 L sx14 sy14 L x15 y15 L sx15 sy15 Z

shape star24
av adj 37500
gd a pin 0 adj 50000
gd iwd2 */ wd2 a 50000
gd ihd2 */ hd2 a 50000
gd dx0 cos wd2 10800000
gd dy0 sin hd2 10800000
gd x0 +- hc dx0 0
gd y0 +- vc dy0 0
gd sdx0 cos iwd2 11250000
gd sdy0 sin ihd2 11250000
gd sx0 +- hc sdx0 0
gd sy0 +- vc sdy0 0
gd dx1 cos wd2 11700000
gd dy1 sin hd2 11700000
gd x1 +- hc dx1 0
gd y1 +- vc dy1 0
gd sdx1 cos iwd2 12150000
gd sdy1 sin ihd2 12150000
gd sx1 +- hc sdx1 0
gd sy1 +- vc sdy1 0
gd dx2 cos wd2 12600000
gd dy2 sin hd2 12600000
gd x2 +- hc dx2 0
gd y2 +- vc dy2 0
gd sdx2 cos iwd2 13050000
gd sdy2 sin ihd2 13050000
gd sx2 +- hc sdx2 0
gd sy2 +- vc sdy2 0
gd dx3 cos wd2 13500000
gd dy3 sin hd2 13500000
gd x3 +- hc dx3 0
gd y3 +- vc dy3 0
gd sdx3 cos iwd2 13950000
gd sdy3 sin ihd2 13950000
gd sx3 +- hc sdx3 0
gd sy3 +- vc sdy3 0
gd dx4 cos wd2 14400000
gd dy4 sin hd2 14400000
gd x4 +- hc dx4 0
gd y4 +- vc dy4 0
gd sdx4 cos iwd2 14850000
gd sdy4 sin ihd2 14850000
gd sx4 +- hc sdx4 0
gd sy4 +- vc sdy4 0
gd dx5 cos wd2 15300000
gd dy5 sin hd2 15300000
gd x5 +- hc dx5 0
gd y5 +- vc dy5 0
gd sdx5 cos iwd2 15750000
gd sdy5 sin ihd2 15750000
gd sx5 +- hc sdx5 0
gd sy5 +- vc sdy5 0
gd dx6 cos wd2 16200000
gd dy6 sin hd2 16200000
gd x6 +- hc dx6 0
gd y6 +- vc dy6 0
gd sdx6 cos iwd2 16650000
gd sdy6 sin ihd2 16650000
gd sx6 +- hc sdx6 0
gd sy6 +- vc sdy6 0
gd dx7 cos wd2 17100000
gd dy7 sin hd2 17100000
gd x7 +- hc dx7 0
gd y7 +- vc dy7 0
gd sdx7 cos iwd2 17550000
gd sdy7 sin ihd2 17550000
gd sx7 +- hc sdx7 0
gd sy7 +- vc sdy7 0
gd dx8 cos wd2 18000000
gd dy8 sin hd2 18000000
gd x8 +- hc dx8 0
gd y8 +- vc dy8 0
gd sdx8 cos iwd2 18450000
gd sdy8 sin ihd2 18450000
gd sx8 +- hc sdx8 0
gd sy8 +- vc sdy8 0
gd dx9 cos wd2 18900000
gd dy9 sin hd2 18900000
gd x9 +- hc dx9 0
gd y9 +- vc dy9 0
gd sdx9 cos iwd2 19350000
gd sdy9 sin ihd2 19350000
gd sx9 +- hc sdx9 0
gd sy9 +- vc sdy9 0
gd dx10 cos wd2 19800000
gd dy10 sin hd2 19800000
gd x10 +- hc dx10 0
gd y10 +- vc dy10 0
gd sdx10 cos iwd2 20250000
gd sdy10 sin ihd2 20250000
gd sx10 +- hc sdx10 0
gd sy10 +- vc sdy10 0
gd dx11 cos wd2 20700000
gd dy11 sin hd2 20700000
gd x11 +- hc dx11 0
gd y11 +- vc dy11 0
gd sdx11 cos iwd2 21150000
gd sdy11 sin ihd2 21150000
gd sx11 +- hc sdx11 0
gd sy11 +- vc sdy11 0
gd dx12 cos wd2 0
gd dy12 sin hd2 0
gd x12 +- hc dx12 0
gd y12 +- vc dy12 0
gd sdx12 cos iwd2 450000
gd sdy12 sin ihd2 450000
gd sx12 +- hc sdx12 0
gd sy12 +- vc sdy12 0
gd dx13 cos wd2 900000
gd dy13 sin hd2 900000
gd x13 +- hc dx13 0
gd y13 +- vc dy13 0
gd sdx13 cos iwd2 1350000
gd sdy13 sin ihd2 1350000
gd sx13 +- hc sdx13 0
gd sy13 +- vc sdy13 0
gd dx14 cos wd2 1800000
gd dy14 sin hd2 1800000
gd x14 +- hc dx14 0
gd y14 +- vc dy14 0
gd sdx14 cos iwd2 2250000
gd sdy14 sin ihd2 2250000
gd sx14 +- hc sdx14 0
gd sy14 +- vc sdy14 0
gd dx15 cos wd2 2700000
gd dy15 sin hd2 2700000
gd x15 +- hc dx15 0
gd y15 +- vc dy15 0
gd sdx15 cos iwd2 3150000
gd sdy15 sin ihd2 3150000
gd sx15 +- hc sdx15 0
gd sy15 +- vc sdy15 0
gd dx16 cos wd2 3600000
gd dy16 sin hd2 3600000
gd x16 +- hc dx16 0
gd y16 +- vc dy16 0
gd sdx16 cos iwd2 4050000
gd sdy16 sin ihd2 4050000
gd sx16 +- hc sdx16 0
gd sy16 +- vc sdy16 0
gd dx17 cos wd2 4500000
gd dy17 sin hd2 4500000
gd x17 +- hc dx17 0
gd y17 +- vc dy17 0
gd sdx17 cos iwd2 4950000
gd sdy17 sin ihd2 4950000
gd sx17 +- hc sdx17 0
gd sy17 +- vc sdy17 0
gd dx18 cos wd2 5400000
gd dy18 sin hd2 5400000
gd x18 +- hc dx18 0
gd y18 +- vc dy18 0
gd sdx18 cos iwd2 5850000
gd sdy18 sin ihd2 5850000
gd sx18 +- hc sdx18 0
gd sy18 +- vc sdy18 0
gd dx19 cos wd2 6300000
gd dy19 sin hd2 6300000
gd x19 +- hc dx19 0
gd y19 +- vc dy19 0
gd sdx19 cos iwd2 6750000
gd sdy19 sin ihd2 6750000
gd sx19 +- hc sdx19 0
gd sy19 +- vc sdy19 0
gd dx20 cos wd2 7200000
gd dy20 sin hd2 7200000
gd x20 +- hc dx20 0
gd y20 +- vc dy20 0
gd sdx20 cos iwd2 7650000
gd sdy20 sin ihd2 7650000
gd sx20 +- hc sdx20 0
gd sy20 +- vc sdy20 0
gd dx21 cos wd2 8100000
gd dy21 sin hd2 8100000
gd x21 +- hc dx21 0
gd y21 +- vc dy21 0
gd sdx21 cos iwd2 8550000
gd sdy21 sin ihd2 8550000
gd sx21 +- hc sdx21 0
gd sy21 +- vc sdy21 0
gd dx22 cos wd2 9000000
gd dy22 sin hd2 9000000
gd x22 +- hc dx22 0
gd y22 +- vc dy22 0
gd sdx22 cos iwd2 9450000
gd sdy22 sin ihd2 9450000
gd sx22 +- hc sdx22 0
gd sy22 +- vc sdy22 0
gd dx23 cos wd2 9900000
gd dy23 sin hd2 9900000
gd x23 +- hc dx23 0
gd y23 +- vc dy23 0
gd sdx23 cos iwd2 10350000
gd sdy23 sin ihd2 10350000
gd sx23 +- hc sdx23 0
gd sy23 +- vc sdy23 0
gd idx cos iwd2 2700000
gd idy sin ihd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M x0 y0 L sx0 sy0 L x1 y1 L sx1 sy1 L x2 y2 L sx2 sy2 L x3 y3 L sx3 sy3 L x4 y4 L sx4 sy4 L x5 y5 L sx5 sy5 L x6 y6 L sx6 sy6 L x7 y7 L sx7 sy7 L x8 y8 L sx8 sy8 L x9 y9 L sx9 sy9 L x10 y10 L sx10 sy10 L x11 y11 L sx11 sy11 L x12 y12 L sx12 sy12 L x13 y13 L sx13 sy13 L x14 y14 L sx14 sy14 L x15 y15 L sx15 sy15 L x16 y16 L sx16 sy16 L x17 y17 L sx17 sy17 L x18 y18 L sx18 sy18 L x19 y19 L sx19 sy19 L x20 y20 L sx20 sy20 L x21 y21 L sx21 sy21 L x22 y22 L sx22 sy22 L x23 y23 L sx23 sy23 Z

shape star32
av adj 37500
gd a pin 0 adj 50000
gd iwd2 */ wd2 a 50000
gd ihd2 */ hd2 a 50000
gd dx0 cos wd2 10800000
gd dy0 sin hd2 10800000
gd x0 +- hc dx0 0
gd y0 +- vc dy0 0
gd sdx0 cos iwd2 11137500
gd sdy0 sin ihd2 11137500
gd sx0 +- hc sdx0 0
gd sy0 +- vc sdy0 0
gd dx1 cos wd2 11475000
gd dy1 sin hd2 11475000
gd x1 +- hc dx1 0
gd y1 +- vc dy1 0
gd sdx1 cos iwd2 11812500
gd sdy1 sin ihd2 11812500
gd sx1 +- hc sdx1 0
gd sy1 +- vc sdy1 0
gd dx2 cos wd2 12150000
gd dy2 sin hd2 12150000
gd x2 +- hc dx2 0
gd y2 +- vc dy2 0
gd sdx2 cos iwd2 12487500
gd sdy2 sin ihd2 12487500
gd sx2 +- hc sdx2 0
gd sy2 +- vc sdy2 0
gd dx3 cos wd2 12825000
gd dy3 sin hd2 12825000
gd x3 +- hc dx3 0
gd y3 +- vc dy3 0
gd sdx3 cos iwd2 13162500
gd sdy3 sin ihd2 13162500
gd sx3 +- hc sdx3 0
gd sy3 +- vc sdy3 0
gd dx4 cos wd2 13500000
gd dy4 sin hd2 13500000
gd x4 +- hc dx4 0
gd y4 +- vc dy4 0
gd sdx4 cos iwd2 13837500
gd sdy4 sin ihd2 13837500
gd sx4 +- hc sdx4 0
gd sy4 +- vc sdy4 0
gd dx5 cos wd2 14175000
gd dy5 sin hd2 14175000
gd x5 +- hc dx5 0
gd y5 +- vc dy5 0
gd sdx5 cos iwd2 14512500
gd sdy5 sin ihd2 14512500
gd sx5 +- hc sdx5 0
gd sy5 +- vc sdy5 0
gd dx6 cos wd2 14850000
gd dy6 sin hd2 14850000
gd x6 +- hc dx6 0
gd y6 +- vc dy6 0
gd sdx6 cos iwd2 15187500
gd sdy6 sin ihd2 15187500
gd sx6 +- hc sdx6 0
gd sy6 +- vc sdy6 0
gd dx7 cos wd2 15525000
gd dy7 sin hd2 15525000
gd x7 +- hc dx7 0
gd y7 +- vc dy7 0
gd sdx7 cos iwd2 15862500
gd sdy7 sin ihd2 15862500
gd sx7 +- hc sdx7 0
gd sy7 +- vc sdy7 0
gd dx8 cos wd2 16200000
gd dy8 sin hd2 16200000
gd x8 +- hc dx8 0
gd y8 +- vc dy8 0
gd sdx8 cos iwd2 16537500
gd sdy8 sin ihd2 16537500
gd sx8 +- hc sdx8 0
gd sy8 +- vc sdy8 0
gd dx9 cos wd2 16875000
gd dy9 sin hd2 16875000
gd x9 +- hc dx9 0
gd y9 +- vc dy9 0
gd sdx9 cos iwd2 17212500
gd sdy9 sin ihd2 17212500
gd sx9 +- hc sdx9 0
gd sy9 +- vc sdy9 0
gd dx10 cos wd2 17550000
gd dy10 sin hd2 17550000
gd x10 +- hc dx10 0
gd y10 +- vc dy10 0
gd sdx10 cos iwd2 17887500
gd sdy10 sin ihd2 17887500
gd sx10 +- hc sdx10 0
gd sy10 +- vc sdy10 0
gd dx11 cos wd2 18225000
gd dy11 sin hd2 18225000
gd x11 +- hc dx11 0
gd y11 +- vc dy11 0
gd sdx11 cos iwd2 18562500
gd sdy11 sin ihd2 18562500
gd sx11 +- hc sdx11 0
gd sy11 +- vc sdy11 0
gd dx12 cos wd2 18900000
gd dy12 sin hd2 18900000
gd x12 +- hc dx12 0
gd y12 +- vc dy12 0
gd sdx12 cos iwd2 19237500
gd sdy12 sin ihd2 19237500
gd sx12 +- hc sdx12 0
gd sy12 +- vc sdy12 0
gd dx13 cos wd2 19575000
gd dy13 sin hd2 19575000
gd x13 +- hc dx13 0
gd y13 +- vc dy13 0
gd sdx13 cos iwd2 19912500
gd sdy13 sin ihd2 19912500
gd sx13 +- hc sdx13 0
gd sy13 +- vc sdy13 0
gd dx14 cos wd2 20250000
gd dy14 sin hd2 20250000
gd x14 +- hc dx14 0
gd y14 +- vc dy14 0
gd sdx14 cos iwd2 20587500
gd sdy14 sin ihd2 20587500
gd sx14 +- hc sdx14 0
gd sy14 +- vc sdy14 0
gd dx15 cos wd2 20925000
gd dy15 sin hd2 20925000
gd x15 +- hc dx15 0
gd y15 +- vc dy15 0
gd sdx15 cos iwd2 21262500
gd sdy15 sin ihd2 21262500
gd sx15 +- hc sdx15 0
gd sy15 +- vc sdy15 0
gd dx16 cos wd2 0
gd dy16 sin hd2 0
gd x16 +- hc dx16 0
gd y16 +- vc dy16 0
gd sdx16 cos iwd2 337500
gd sdy16 sin ihd2 337500
gd sx16 +- hc sdx16 0
gd sy16 +- vc sdy16 0
gd dx17 cos wd2 675000
gd dy17 sin hd2 675000
gd x17 +- hc dx17 0
gd y17 +- vc dy17 0
gd sdx17 cos iwd2 1012500
gd sdy17 sin ihd2 1012500
gd sx17 +- hc sdx17 0
gd sy17 +- vc sdy17 0
gd dx18 cos wd2 1350000
gd dy18 sin hd2 1350000
gd x18 +- hc dx18 0
gd y18 +- vc dy18 0
gd sdx18 cos iwd2 1687500
gd sdy18 sin ihd2 1687500
gd sx18 +- hc sdx18 0
gd sy18 +- vc sdy18 0
gd dx19 cos wd2 2025000
gd dy19 sin hd2 2025000
gd x19 +- hc dx19 0
gd y19 +- vc dy19 0
gd sdx19 cos iwd2 2362500
gd sdy19 sin ihd2 2362500
gd sx19 +- hc sdx19 0
gd sy19 +- vc sdy19 0
gd dx20 cos wd2 2700000
gd dy20 sin hd2 2700000
gd x20 +- hc dx20 0
gd y20 +- vc dy20 0
gd sdx20 cos iwd2 3037500
gd sdy20 sin ihd2 3037500
gd sx20 +- hc sdx20 0
gd sy20 +- vc sdy20 0
gd dx21 cos wd2 3375000
gd dy21 sin hd2 3375000
gd x21 +- hc dx21 0
gd y21 +- vc dy21 0
gd sdx21 cos iwd2 3712500
gd sdy21 sin ihd2 3712500
gd sx21 +- hc sdx21 0
gd sy21 +- vc sdy21 0
gd dx22 cos wd2 4050000
gd dy22 sin hd2 4050000
gd x22 +- hc dx22 0
gd y22 +- vc dy22 0
gd sdx22 cos iwd2 4387500
gd sdy22 sin ihd2 4387500
gd sx22 +- hc sdx22 0
gd sy22 +- vc sdy22 0
gd dx23 cos wd2 4725000
gd dy23 sin hd2 4725000
gd x23 +- hc dx23 0
gd y23 +- vc dy23 0
gd sdx23 cos iwd2 5062500
gd sdy23 sin ihd2 5062500
gd sx23 +- hc sdx23 0
gd sy23 +- vc sdy23 0
gd dx24 cos wd2 5400000
gd dy24 sin hd2 5400000
gd x24 +- hc dx24 0
gd y24 +- vc dy24 0
gd sdx24 cos iwd2 5737500
gd sdy24 sin ihd2 5737500
gd sx24 +- hc sdx24 0
gd sy24 +- vc sdy24 0
gd dx25 cos wd2 6075000
gd dy25 sin hd2 6075000
gd x25 +- hc dx25 0
gd y25 +- vc dy25 0
gd sdx25 cos iwd2 6412500
gd sdy25 sin ihd2 6412500
gd sx25 +- hc sdx25 0
gd sy25 +- vc sdy25 0
gd dx26 cos wd2 6750000
gd dy26 sin hd2 6750000
gd x26 +- hc dx26 0
gd y26 +- vc dy26 0
gd sdx26 cos iwd2 7087500
gd sdy26 sin ihd2 7087500
gd sx26 +- hc sdx26 0
gd sy26 +- vc sdy26 0
gd dx27 cos wd2 7425000
gd dy27 sin hd2 7425000
gd x27 +- hc dx27 0
gd y27 +- vc dy27 0
gd sdx27 cos iwd2 7762500
gd sdy27 sin ihd2 7762500
gd sx27 +- hc sdx27 0
gd sy27 +- vc sdy27 0
gd dx28 cos wd2 8100000
gd dy28 sin hd2 8100000
gd x28 +- hc dx28 0
gd y28 +- vc dy28 0
gd sdx28 cos iwd2 8437500
gd sdy28 sin ihd2 8437500
gd sx28 +- hc sdx28 0
gd sy28 +- vc sdy28 0
gd dx29 cos wd2 8775000
gd dy29 sin hd2 8775000
gd x29 +- hc dx29 0
gd y29 +- vc dy29 0
gd sdx29 cos iwd2 9112500
gd sdy29 sin ihd2 9112500
gd sx29 +- hc sdx29 0
gd sy29 +- vc sdy29 0
gd dx30 cos wd2 9450000
gd dy30 sin hd2 9450000
gd x30 +- hc dx30 0
gd y30 +- vc dy30 0
gd sdx30 cos iwd2 9787500
gd sdy30 sin ihd2 9787500
gd sx30 +- hc sdx30 0
gd sy30 +- vc sdy30 0
gd dx31 cos wd2 10125000
gd dy31 sin hd2 10125000
gd x31 +- hc dx31 0
gd y31 +- vc dy31 0
gd sdx31 cos iwd2 10462500
gd sdy31 sin ihd2 10462500
gd sx31 +- hc sdx31 0
gd sy31 +- vc sdy31 0
gd idx cos iwd2 2700000
gd idy sin ihd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M x0 y0 L sx0 sy0 L x1 y1 L sx1 sy1 L x2 y2 L sx2 sy2 L x3 y3 L sx3 sy3 L x4 y4 L sx4 sy4 L x5 y5 L sx5 sy5 L x6 y6 L sx6 sy6 L x7 y7 L sx7 sy7 L x8 y8 L sx8 sy8 L x9 y9 L sx9 sy9 L x10 y10 L sx10 sy10 L x11 y11 L sx11 sy11 L x12 y12 L sx12 sy12 L x13 y13 L sx13 sy13 L x14 y14 L sx14 sy14 L x15 y15 L sx15 sy15 L x16 y16 L sx16 sy16 L x17 y17 L sx17 sy17 L x18 y18 L sx18 sy18 L x19 y19 L sx19 sy19 L x20 y20 L sx20 sy20 L x21 y21 L sx21 sy21 L x22 y22 L sx22 sy22 L x23 y23 L sx23 sy23 L x24 y24 L sx24 sy24 L x25 y25 L sx25 sy25 L x26 y26 L sx26 sy26 L x27 y27 L sx27 sy27 L x28 y28 L sx28 sy28 L x29 y29 L sx29 sy29 L x30 y30 L sx30 sy30 L x31 y31 L sx31 sy31 Z

# ---------------------------------------------------------------- block arrows
shape rightArrow
av adj1 50000
av adj2 50000
gd maxAdj2 */ 100000 w ss
gd a1 pin 0 adj1 100000
gd a2 pin 0 adj2 maxAdj2
gd dx1 */ ss a2 100000
gd x1 +- r 0 dx1
gd dy1 */ h a1 200000
gd y1 +- vc 0 dy1
gd y2 +- vc dy1 0
gd dx2 */ y1 dx1 hd2
gd x2 +- x1 dx2 0
rect l y1 x2 y2
path
M l y1 L x1 y1 L x1 t L r vc L x1 b L x1 y2 L l y2 Z

shape leftArrow
av adj1 50000
av adj2 50000
gd maxAdj2 */ 100000 w ss
gd a1 pin 0 adj1 100000
gd a2 pin 0 adj2 maxAdj2
gd dx2 */ ss a2 100000
gd x2 +- l dx2 0
gd dy1 */ h a1 200000
gd y1 +- vc 0 dy1
gd y2 +- vc dy1 0
gd dx1 */ y1 dx2 hd2
gd x1 +- x2 0 dx1
rect x1 y1 r y2
path
M l vc L x2 t L x2 y1 L r y1 L r y2 L x2 y2 L x2 b Z

shape upArrow
av adj1 50000
av adj2 50000
gd maxAdj2 */ 100000 h ss
gd a1 pin 0 adj1 100000
gd a2 pin 0 adj2 maxAdj2
gd dy2 */ ss a2 100000
gd y2 +- t dy2 0
gd dx1 */ w a1 200000
gd x1 +- hc 0 dx1
gd x2 +- hc dx1 0
gd dy1 */ x1 dy2 wd2
gd y1 +- y2 0 dy1
rect x1 y1 x2 b
path
M l y2 L hc t L r y2 L x2 y2 L x2 b L x1 b L x1 y2 Z

shape downArrow
av adj1 50000
av adj2 50000
gd maxAdj2 */ 100000 h ss
gd a1 pin 0 adj1 100000
gd a2 pin 0 adj2 maxAdj2
gd dy1 */ ss a2 100000
gd y1 +- b 0 dy1
gd dx1 */ w a1 200000
gd x1 +- hc 0 dx1
gd x2 +- hc dx1 0
gd dy2 */ x1 dy1 wd2
gd y2 +- y1 dy2 0
rect x1 t x2 y2
path
M l y1 L x1 y1 L x1 t L x2 t L x2 y1 L r y1 L hc b Z

shape leftRightArrow
av adj1 50000
av adj2 50000
gd maxAdj2 */ 50000 w ss
gd a1 pin 0 adj1 100000
gd a2 pin 0 adj2 maxAdj2
gd x2 */ ss a2 100000
gd x3 +- r 0 x2
gd dy */ h a1 200000
gd y1 +- vc 0 dy
gd y2 +- vc dy 0
gd dx1 */ y1 x2 hd2
gd x1 +- x2 0 dx1
gd x4 +- x3 dx1 0
rect x1 y1 x4 y2
path
M l vc L x2 t L x2 y1 L x3 y1 L x3 t L r vc L x3 b L x3 y2 L x2 y2 L x2 b Z

shape upDownArrow
av adj1 50000
av adj2 50000
gd maxAdj2 */ 50000 h ss
gd a1 pin 0 adj1 100000
gd a2 pin 0 adj2 maxAdj2
gd y2 */ ss a2 100000
gd y3 +- b 0 y2
gd dx1 */ w a1 200000
gd x1 +- hc 0 dx1
gd x2 +- hc dx1 0
gd dy1 */ x1 y2 wd2
gd y1 +- y2 0 dy1
gd y4 +- y3 dy1 0
rect x1 y1 x2 y4
path
M l y2 L hc t L r y2 L x2 y2 L x2 y3 L r y3 L hc b L l y3 L x1 y3 L x1 y2 Z

shape stripedRightArrow
av adj1 50000
av adj2 50000
gd maxAdj2 */ 84375 w ss
gd a1 pin 0 adj1 100000
gd a2 pin 0 adj2 maxAdj2
gd x4 */ ss 5 32
gd dx5 */ ss a2 100000
gd x5 +- r 0 dx5
gd dy1 */ h a1 200000
gd y1 +- vc 0 dy1
gd y2 +- vc dy1 0
gd dx6 */ dy1 dx5 hd2
gd x6 +- r 0 dx6
rect x4 y1 x6 y2
path
M l y1 L ssd32 y1 L ssd32 y2 L l y2 Z M ssd16 y1 L ssd8 y1 L ssd8 y2 L ssd16 y2 Z M x4 y1 L x5 y1 L x5 t L r vc L x5 b L x5 y2 L x4 y2 Z

shape notchedRightArrow
av adj1 50000
av adj2 50000
gd maxAdj2 */ 100000 w ss
gd a1 pin 0 adj1 100000
gd a2 pin 0 adj2 maxAdj2
gd dx2 */ ss a2 100000
gd x2 +- r 0 dx2
gd dy1 */ h a1 200000
gd y1 +- vc 0 dy1
gd y2 +- vc dy1 0
gd x1 */ dy1 dx2 hd2
gd x3 +- r 0 x1
rect x1 y1 x3 y2
path
M l y1 L x2 y1 L x2 t L r vc L x2 b L x2 y2 L l y2 L x1 vc Z

shape bentUpArrow
av adj1 25000
av adj2 25000
av adj3 25000
gd a1 pin 0 adj1 50000
gd a2 pin 0 adj2 50000
gd a3 pin 0 adj3 50000
gd y1 */ ss a3 100000
gd dx1 */ ss a2 50000
gd x1 +- r 0 dx1
gd dx3 */ ss a2 100000
gd x3 +- r 0 dx3
gd dx2 */ ss a1 200000
gd x2 +- x3 0 dx2
gd x4 +- x3 dx2 0
gd dy2 */ ss a1 100000
gd y2 +- b 0 dy2
gd x0 */ x4 1 2
gd y3 +/ y2 b 2
gd y15 +/ y1 b 2
rect l y2 x4 b
path
M l y2 L x2 y2 L x2 y1 L x1 y1 L x3 t L r y1 L x4 y1 L x4 b L l b Z

shape leftUpArrow
av adj1 25000
av adj2 25000
av adj3 25000
gd a2 pin 0 adj2 50000
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd maxAdj3 +- 100000 0 maxAdj1
gd a3 pin 0 adj3 maxAdj3
gd x1 */ ss a3 100000
gd dx2 */ ss a2 50000
gd x2 +- r 0 dx2
gd y2 +- b 0 dx2
gd dx4 */ ss a2 100000
gd x4 +- r 0 dx4
gd y4 +- b 0 dx4
gd dx3 */ ss a1 200000
gd x3 +- x4 0 dx3
gd x5 +- x4 dx3 0
gd y3 +- y4 0 dx3
gd y5 +- y4 dx3 0
gd il */ dx3 x1 dx4
gd cx1 +/ x1 x5 2
gd cy1 +/ x1 y5 2
gd x7 +- x1 0 il
rect il y3 x4 y5
path
M l y4 L x1 y2 L x1 y3 L x3 y3 L x3 x1 L x2 x1 L x4 t L r x1 L x5 x1 L x5 y5 L x1 y5 L x1 b Z

shape leftRightUpArrow
av adj1 25000
av adj2 25000
av adj3 25000
gd a2 pin 0 adj2 50000
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd q1 +- 100000 0 maxAdj1
gd maxAdj3 */ q1 1 2
gd a3 pin 0 adj3 maxAdj3
gd x1 */ ss a3 100000
gd dx2 */ ss a2 100000
gd x2 +- hc 0 dx2
gd x5 +- hc dx2 0
gd dx3 */ ss a1 200000
gd x3 +- hc 0 dx3
gd x4 +- hc dx3 0
gd x6 +- r 0 x1
gd dy2 */ ss a2 50000
gd y2 +- b 0 dy2
gd y4 +- b 0 dx2
gd y3 +- y4 0 dx3
gd y5 +- y4 dx3 0
gd il */ dx3 x1 dx2
gd ir +- r 0 il
rect il y3 ir y5
path
M l y4 L x1 y2 L x1 y3 L x3 y3 L x3 x1 L x2 x1 L hc t L x5 x1 L x4 x1 L x4 y3 L x6 y3 L x6 y2 L r y4 L x6 b L x6 y5 L x1 y5 L x1 b Z

shape quadArrow
av adj1 22500
av adj2 22500
av adj3 22500
gd a2 pin 0 adj2 50000
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd q1 +- 100000 0 maxAdj1
gd maxAdj3 */ q1 1 2
gd a3 pin 0 adj3 maxAdj3
gd x1 */ ss a3 100000
gd dx2 */ ss a2 100000
gd x2 +- hc 0 dx2
gd x5 +- hc dx2 0
gd dx3 */ ss a1 200000
gd x3 +- hc 0 dx3
gd x4 +- hc dx3 0
gd x6 +- r 0 x1
gd y2 +- vc 0 dx2
gd y5 +- vc dx2 0
gd y3 +- vc 0 dx3
gd y4 +- vc dx3 0
gd y6 +- b 0 x1
gd il */ dx3 x1 dx2
gd ir +- r 0 il
rect il y3 ir y4
path
M l vc L x1 y2 L x1 y3 L x3 y3 L x3 x1 L x2 x1 L hc t L x5 x1 L x4 x1 L x4 y3 L x6 y3 L x6 y2 L r vc L x6 y5 L x6 y4 L x4 y4 L x4 y6 L x5 y6 L hc b L x2 y6 L x3 y6 L x3 y4 L x1 y4 L x1 y5 Z

shape rightArrowCallout
av adj1 25000
av adj2 25000
av adj3 25000
av adj4 64977
gd maxAdj2 */ 50000 h ss
gd a2 pin 0 adj2 maxAdj2
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd maxAdj3 */ 100000 w ss
gd a3 pin 0 adj3 maxAdj3
gd q2 */ a3 ss w
gd maxAdj4 +- 100000 0 q2
gd a4 pin 0 adj4 maxAdj4
gd dy1 */ ss a2 100000
gd dy2 */ ss a1 200000
gd y1 +- vc 0 dy1
gd y2 +- vc 0 dy2
gd y3 +- vc dy2 0
gd y4 +- vc dy1 0
gd dx3 */ ss a3 100000
gd x3 +- r 0 dx3
gd x2 */ w a4 100000
gd x1 */ x2 1 2
rect l t x2 b
path
M l t L x2 t L x2 y2 L x3 y2 L x3 y1 L r vc L x3 y4 L x3 y3 L x2 y3 L x2 b L l b Z

shape leftArrowCallout
av adj1 25000
av adj2 25000
av adj3 25000
av adj4 64977
gd maxAdj2 */ 50000 h ss
gd a2 pin 0 adj2 maxAdj2
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd maxAdj3 */ 100000 w ss
gd a3 pin 0 adj3 maxAdj3
gd q2 */ a3 ss w
gd maxAdj4 +- 100000 0 q2
gd a4 pin 0 adj4 maxAdj4
gd dy1 */ ss a2 100000
gd dy2 */ ss a1 200000
gd y1 +- vc 0 dy1
gd y2 +- vc 0 dy2
gd y3 +- vc dy2 0
gd y4 +- vc dy1 0
gd x1 */ ss a3 100000
gd dx2 */ w a4 100000
gd x2 +- r 0 dx2
gd x3 +/ x2 r 2
rect x2 t r b
path
M l vc L x1 y1 L x1 y2 L x2 y2 L x2 t L r t L r b L x2 b L x2 y3 L x1 y3 L x1 y4 Z

shape upArrowCallout
av adj1 25000
av adj2 25000
av adj3 25000
av adj4 64977
gd maxAdj2 */ 50000 w ss
gd a2 pin 0 adj2 maxAdj2
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd maxAdj3 */ 100000 h ss
gd a3 pin 0 adj3 maxAdj3
gd q2 */ a3 ss h
gd maxAdj4 +- 100000 0 q2
gd a4 pin 0 adj4 maxAdj4
gd dx1 */ ss a2 100000
gd dx2 */ ss a1 200000
gd x1 +- hc 0 dx1
gd x2 +- hc 0 dx2
gd x3 +- hc dx2 0
gd x4 +- hc dx1 0
gd y1 */ ss a3 100000
gd dy2 */ h a4 100000
gd y2 +- b 0 dy2
gd y3 +/ y2 b 2
rect l y2 r b
path
M l y2 L x2 y2 L x2 y1 L x1 y1 L hc t L x4 y1 L x3 y1 L x3 y2 L r y2 L r b L l b Z

shape downArrowCallout
av adj1 25000
av adj2 25000
av adj3 25000
av adj4 64977
gd maxAdj2 */ 50000 w ss
gd a2 pin 0 adj2 maxAdj2
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd maxAdj3 */ 100000 h ss
gd a3 pin 0 adj3 maxAdj3
gd q2 */ a3 ss h
gd maxAdj4 +- 100000 0 q2
gd a4 pin 0 adj4 maxAdj4
gd dx1 */ ss a2 100000
gd dx2 */ ss a1 200000
gd x1 +- hc 0 dx1
gd x2 +- hc 0 dx2
gd x3 +- hc dx2 0
gd x4 +- hc dx1 0
gd dy3 */ ss a3 100000
gd y3 +- b 0 dy3
gd y2 */ h a4 100000
gd y1 */ y2 1 2
rect l t r y2
path
M l t L r t L r y2 L x3 y2 L x3 y3 L x4 y3 L hc b L x1 y3 L x2 y3 L x2 y2 L l y2 Z

shape leftRightArrowCallout
av adj1 25000
av adj2 25000
av adj3 25000
av adj4 48123
gd maxAdj2 */ 50000 h ss
gd a2 pin 0 adj2 maxAdj2
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd maxAdj3 */ 50000 w ss
gd a3 pin 0 adj3 maxAdj3
gd q2 */ a3 ss wd2
gd maxAdj4 +- 100000 0 q2
gd a4 pin 0 adj4 maxAdj4
gd dy1 */ ss a2 100000
gd dy2 */ ss a1 200000
gd y1 +- vc 0 dy1
gd y2 +- vc 0 dy2
gd y3 +- vc dy2 0
gd y4 +- vc dy1 0
gd x1 */ ss a3 100000
gd x4 +- r 0 x1
gd dx2 */ w a4 200000
gd x2 +- hc 0 dx2
gd x3 +- hc dx2 0
rect x2 t x3 b
path
M l vc L x1 y1 L x1 y2 L x2 y2 L x2 t L x3 t L x3 y2 L x4 y2 L x4 y1 L r vc L x4 y4 L x4 y3 L x3 y3 L x3 b L x2 b L x2 y3 L x1 y3 L x1 y4 Z

shape upDownArrowCallout
av adj1 25000
av adj2 25000
av adj3 25000
av adj4 48123
gd maxAdj2 */ 50000 w ss
gd a2 pin 0 adj2 maxAdj2
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd maxAdj3 */ 50000 h ss
gd a3 pin 0 adj3 maxAdj3
gd q2 */ a3 ss hd2
gd maxAdj4 +- 100000 0 q2
gd a4 pin 0 adj4 maxAdj4
gd dx1 */ ss a2 100000
gd dx2 */ ss a1 200000
gd x1 +- hc 0 dx1
gd x2 +- hc 0 dx2
gd x3 +- hc dx2 0
gd x4 +- hc dx1 0
gd y1 */ ss a3 100000
gd y4 +- b 0 y1
gd dy2 */ h a4 200000
gd y2 +- vc 0 dy2
gd y3 +- vc dy2 0
rect l y2 r y3
path
M l y2 L x2 y2 L x2 y1 L x1 y1 L hc t L x4 y1 L x3 y1 L x3 y2 L r y2 L r y3 L x3 y3 L x3 y4 L x4 y4 L hc b L x1 y4 L x2 y4 L x2 y3 L l y3 Z

shape quadArrowCallout
av adj1 18515
av adj2 18515
av adj3 18515
av adj4 48123
gd a2 pin 0 adj2 50000
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd maxAdj3 +- 50000 0 a2
gd a3 pin 0 adj3 maxAdj3
gd q2 */ a3 2 1
gd maxAdj4 +- 100000 0 q2
gd a4 pin a1 adj4 maxAdj4
gd dx2 */ ss a2 100000
gd dx3 */ ss a1 200000
gd ah */ ss a3 100000
gd dx1 */ w a4 200000
gd dy1 */ h a4 200000
gd x8 +- r 0 ah
gd x2 +- hc 0 dx1
gd x7 +- hc dx1 0
gd x3 +- hc 0 dx2
gd x6 +- hc dx2 0
gd x4 +- hc 0 dx3
gd x5 +- hc dx3 0
gd y8 +- b 0 ah
gd y2 +- vc 0 dy1
gd y7 +- vc dy1 0
gd y3 +- vc 0 dx2
gd y6 +- vc dx2 0
gd y4 +- vc 0 dx3
gd y5 +- vc dx3 0
rect x2 y2 x7 y7
path
M l vc L ah y3 L ah y4 L x2 y4 L x2 y2 L x4 y2 L x4 ah L x3 ah L hc t L x6 ah L x5 ah L x5 y2 L x7 y2 L x7 y4 L x8 y4 L x8 y3 L r vc L x8 y6 L x8 y5 L x7 y5 L x7 y7 L x5 y7 L x5 y8 L x6 y8 L hc b L x3 y8 L x4 y8 L x4 y7 L x2 y7 L x2 y5 L ah y5 L ah y6 Z

shape bentArrow
av adj1 25000
av adj2 25000
av adj3 25000
av adj4 43750
gd a2 pin 0 adj2 50000
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd a3 pin 0 adj3 50000
gd th */ ss a1 100000
gd aw2 */ ss a2 100000
gd th2 */ th 1 2
gd dh2 +- aw2 0 th2
gd ah */ ss a3 100000
gd bw +- r 0 ah
gd bh +- b 0 dh2
gd bs min bw bh
gd maxAdj4 */ 100000 bs ss
gd a4 pin 0 adj4 maxAdj4
gd bd */ ss a4 100000
gd bd3 +- bd 0 th
gd bd2 max bd3 0
gd x3 +- th bd2 0
gd x4 +- r 0 ah
gd y3 +- dh2 th 0
gd y4 +- y3 dh2 0
gd y5 +- dh2 bd 0
gd y6 +- y3 bd2 0
path
M l b L l y5 A bd bd cd2 cd4 L x4 dh2 L x4 t L r aw2 L x4 y4 L x4 y3 L x3 y3 A bd2 bd2 3cd4 -5400000 L th b Z

shape uturnArrow
av adj1 25000
av adj2 25000
av adj3 25000
av adj4 43750
av adj5 75000
gd a2 pin 0 adj2 25000
gd maxAdj1 */ a2 2 1
gd a1 pin 0 adj1 maxAdj1
gd q2 */ a1 ss h
gd q3 +- 100000 0 q2
gd maxAdj3 */ q3 h ss
gd a3 pin 0 adj3 maxAdj3
gd q1 +- a3 a1 0
gd minAdj5 */ q1 ss h
gd a5 pin minAdj5 adj5 100000
gd th */ ss a1 100000
gd aw2 */ ss a2 100000
gd th2 */ th 1 2
gd dh2 +- aw2 0 th2
gd y5 */ h a5 100000
gd ah */ ss a3 100000
gd y4 +- y5 0 ah
gd x9 +- r 0 dh2
gd bw */ x9 1 2
gd bs min bw y4
gd maxAdj4 */ bs 100000 ss
gd a4 pin 0 adj4 maxAdj4
gd bd */ ss a4 100000
gd bd3 +- bd 0 th
gd bd2 max bd3 0
gd x3 +- th bd2 0
gd x8 +- r 0 aw2
gd x6 +- x8 0 aw2
gd x7 +- x6 dh2 0
gd x4 +- x9 0 bd
gd x5 +- x7 0 bd2
gd cx +/ th x7 2
rect l t x6 b
path
M l b L l bd A bd bd cd2 cd4 L x4 t A bd bd 3cd4 cd4 L x9 y4 L r y4 L x8 y5 L x6 y4 L x7 y4 L x7 x3 A bd2 bd2 0 -5400000 L x3 th A bd2 bd2 3cd4 -5400000 L th b Z

# ---------------------------------------------------------------- curved arrows
shape curvedRightArrow
av adj1 25000
av adj2 50000
av adj3 25000
gd maxAdj2 */ 50000 h ss
gd a2 pin 0 adj2 maxAdj2
gd a1 pin 0 adj1 a2
gd th */ ss a1 100000
gd aw */ ss a2 100000
gd q1 +/ th aw 4
gd hR +- hd2 0 q1
gd q7 */ hR 2 1
gd q8 */ q7 q7 1
gd q9 */ th th 1
gd q10 +- q8 0 q9
gd q11 sqrt q10
gd idx */ q11 w q7
gd maxAdj3 */ 100000 idx ss
gd a3 pin 0 adj3 maxAdj3
gd ah */ ss a3 100000
gd y3 +- hR th 0
gd q2 */ w w 1
gd q3 */ ah ah 1
gd q4 +- q2 0 q3
gd q5 sqrt q4
gd dy */ q5 hR w
gd y5 +- hR dy 0
gd y7 +- y3 dy 0
gd q6 +- aw 0 th
gd dh */ q6 1 2
gd y4 +- y5 0 dh
gd y8 +- y7 dh 0
gd aw2 */ aw 1 2
gd y6 +- b 0 aw2
gd x1 +- r 0 ah
gd swAng at2 ah dy
gd stAng +- cd2 0 swAng
gd mswAng +- 0 0 swAng
gd ix +- r 0 idx
gd iy +/ hR y3 2
gd q12 */ th 1 2
gd dang2 at2 idx q12
gd swAng2 +- dang2 0 cd4
gd swAng3 +- cd4 dang2 0
gd stAng3 +- cd2 0 dang2
path stroke=0
M l hR A w hR cd2 mswAng L x1 y4 L r y6 L x1 y8 L x1 y7 A w hR stAng swAng Z
path stroke=0 fill=darkenLess
M r th A w hR 3cd4 swAng2 A w hR stAng3 swAng3 Z
path fill=none
M l hR A w hR cd2 mswAng L x1 y4 L r y6 L x1 y8 L x1 y7 A w hR stAng swAng L l hR A w hR cd2 cd4 L r th A w hR 3cd4 swAng2

# The left arrow splits its band where the two edges cross, the end behind: drawn pointing right, then
# mirrored.
shape _curvedLeftArrowMirrored
use curvedRightArrow
gd swF +- dang2 0 swAng
gd swB +- swAng dang2 0
path
M ix iy A w hR stAng3 swF L x1 y4 L r y6 L x1 y8 L x1 y7 A w hR stAng swB Z
path fill=darkenLess
M r t A w hR 3cd4 -5400000 L l y3 A w hR cd2 cd4 Z

shape curvedLeftArrow
like _curvedLeftArrowMirrored fliph

shape curvedDownArrow
like curvedRightArrow transpose

shape curvedUpArrow
like curvedRightArrow transpose flipv

shape swooshArrow
av adj1 25000
av adj2 16667
gd a1 pin 1 adj1 75000
gd maxAdj2 */ 70000 w ss
gd a2 pin 0 adj2 maxAdj2
gd ad1 */ h a1 100000
gd ad2 */ ss a2 100000
gd alfa */ cd4 1 14
gd sa sin 1 alfa
gd ca cos 1 alfa
gd hl */ ad2 ca 1
gd xB +- r 0 hl
gd yB */ ad1 ca 1
gd dyT */ ad2 3 10
gd yT +- yB 0 dyT
gd nx */ sa ad1 1
gd ny */ ca ad1 1
gd mx */ nx 1 2
gd my */ ny 1 2
gd xW1 +- xB 0 nx
gd yW1 +- yB 0 ny
gd xW2 +- xB nx 0
gd yW2 +- yB ny 0
gd xU +- xB 0 mx
gd yU +- yB 0 my
gd xD +- xB mx 0
gd yD +- yB my 0
gd c1x */ xD 27 100
gd c1dy +- b 0 yD
gd c1d */ c1dy 15 100
gd c1y +- yD c1d 0
gd c2x */ xU 19 100
gd c2dy +- b 0 yU
gd c2d */ c2dy 1 4
gd c2y +- yU c2d 0
path
M l b Q c1x c1y xD yD L xW2 yW2 L r yT L xW1 yW1 L xU yU Q c2x c2y l b Z
shape circularArrow
av adj1 12500
av adj2 1142319
av adj3 20457681
av adj4 10800000
av adj5 12500
gd a5 pin 0 adj5 25000
gd maxAdj1 */ a5 2 1
gd a1 pin 0 adj1 maxAdj1
gd enAng pin 1 adj3 21599999
gd stAng pin 0 adj4 21599999
gd th */ ss a1 100000
gd thh */ ss a5 100000
gd th2 */ th 1 2
gd rw1 +- wd2 th2 thh
gd rh1 +- hd2 th2 thh
gd rw2 +- rw1 0 th
gd rh2 +- rh1 0 th
gd rw3 +- rw2 th2 0
gd rh3 +- rh2 th2 0
gd dd +- thh 0 th2
gd rw4 +- rw1 dd 0
gd rh4 +- rh1 dd 0
gd rw5 +- rw2 0 dd
gd rh5 +- rh2 0 dd
gd sw0 +- enAng 0 stAng
gd aAng pin 0 adj2 5400000
gd sw1 +- sw0 21600000 0
gd swAng ?: sw0 sw0 sw1
gd iswAng +- 0 0 swAng
gd ptAng +- enAng aAng 0
gd swt sin rw1 stAng
gd sht cos rh1 stAng
gd sdx cat2 rw1 sht swt
gd sdy sat2 rh1 sht swt
gd sx +- hc sdx 0
gd sy +- vc sdy 0
gd ewt sin rw1 enAng
gd eht cos rh1 enAng
gd edx cat2 rw1 eht ewt
gd edy sat2 rh1 eht ewt
gd ex +- hc edx 0
gd ey +- vc edy 0
gd owt sin rw4 enAng
gd oht cos rh4 enAng
gd odx cat2 rw4 oht owt
gd ody sat2 rh4 oht owt
gd ox +- hc odx 0
gd oy +- vc ody 0
gd pwt sin rw3 ptAng
gd pht cos rh3 ptAng
gd pdx cat2 rw3 pht pwt
gd pdy sat2 rh3 pht pwt
gd px +- hc pdx 0
gd py +- vc pdy 0
gd nwt sin rw5 enAng
gd nht cos rh5 enAng
gd ndx cat2 rw5 nht nwt
gd ndy sat2 rh5 nht nwt
gd nx +- hc ndx 0
gd ny +- vc ndy 0
gd iwt sin rw2 enAng
gd iht cos rh2 enAng
gd idx cat2 rw2 iht iwt
gd idy sat2 rh2 iht iwt
gd ix +- hc idx 0
gd iy +- vc idy 0
path
M sx sy A rw1 rh1 stAng swAng L ox oy L px py L nx ny L ix iy A rw2 rh2 enAng iswAng Z

shape leftCircularArrow
av adj1 12500
av adj2 -1142319
av adj3 1142319
av adj4 10800000
av adj5 12500
gd a5 pin 0 adj5 25000
gd maxAdj1 */ a5 2 1
gd a1 pin 0 adj1 maxAdj1
gd enAng pin 1 adj3 21599999
gd stAng pin 0 adj4 21599999
gd th */ ss a1 100000
gd thh */ ss a5 100000
gd th2 */ th 1 2
gd rw1 +- wd2 th2 thh
gd rh1 +- hd2 th2 thh
gd rw2 +- rw1 0 th
gd rh2 +- rh1 0 th
gd rw3 +- rw2 th2 0
gd rh3 +- rh2 th2 0
gd dd +- thh 0 th2
gd rw4 +- rw1 dd 0
gd rh4 +- rh1 dd 0
gd rw5 +- rw2 0 dd
gd rh5 +- rh2 0 dd
gd sw0 +- enAng 0 stAng
gd aAng pin -5400000 adj2 0
gd sw1 +- sw0 0 21600000
gd swAng ?: sw0 sw1 sw0
gd iswAng +- 0 0 swAng
gd ptAng +- enAng aAng 0
gd swt sin rw1 stAng
gd sht cos rh1 stAng
gd sdx cat2 rw1 sht swt
gd sdy sat2 rh1 sht swt
gd sx +- hc sdx 0
gd sy +- vc sdy 0
gd ewt sin rw1 enAng
gd eht cos rh1 enAng
gd edx cat2 rw1 eht ewt
gd edy sat2 rh1 eht ewt
gd ex +- hc edx 0
gd ey +- vc edy 0
gd owt sin rw4 enAng
gd oht cos rh4 enAng
gd odx cat2 rw4 oht owt
gd ody sat2 rh4 oht owt
gd ox +- hc odx 0
gd oy +- vc ody 0
gd pwt sin rw3 ptAng
gd pht cos rh3 ptAng
gd pdx cat2 rw3 pht pwt
gd pdy sat2 rh3 pht pwt
gd px +- hc pdx 0
gd py +- vc pdy 0
gd nwt sin rw5 enAng
gd nht cos rh5 enAng
gd ndx cat2 rw5 nht nwt
gd ndy sat2 rh5 nht nwt
gd nx +- hc ndx 0
gd ny +- vc ndy 0
gd iwt sin rw2 enAng
gd iht cos rh2 enAng
gd idx cat2 rw2 iht iwt
gd idy sat2 rh2 iht iwt
gd ix +- hc idx 0
gd iy +- vc idy 0
path
M sx sy A rw1 rh1 stAng swAng L ox oy L px py L nx ny L ix iy A rw2 rh2 enAng iswAng Z

shape leftRightCircularArrow
av adj1 12500
av adj2 1142319
av adj3 20457681
av adj4 11942319
av adj5 12500
gd a5 pin 0 adj5 25000
gd maxAdj1 */ a5 2 1
gd a1 pin 0 adj1 maxAdj1
gd enAng pin 1 adj3 21599999
gd stAng pin 0 adj4 21599999
gd th */ ss a1 100000
gd thh */ ss a5 100000
gd th2 */ th 1 2
gd rw1 +- wd2 th2 thh
gd rh1 +- hd2 th2 thh
gd rw2 +- rw1 0 th
gd rh2 +- rh1 0 th
gd rw3 +- rw2 th2 0
gd rh3 +- rh2 th2 0
gd dd +- thh 0 th2
gd rw4 +- rw1 dd 0
gd rh4 +- rh1 dd 0
gd rw5 +- rw2 0 dd
gd rh5 +- rh2 0 dd
gd sw0 +- enAng 0 stAng
gd aAng pin 0 adj2 5400000
gd sw1 +- sw0 21600000 0
gd swAng ?: sw0 sw0 sw1
gd iswAng +- 0 0 swAng
gd ptAng +- enAng aAng 0
gd swt sin rw1 stAng
gd sht cos rh1 stAng
gd sdx cat2 rw1 sht swt
gd sdy sat2 rh1 sht swt
gd sx +- hc sdx 0
gd sy +- vc sdy 0
gd ewt sin rw1 enAng
gd eht cos rh1 enAng
gd edx cat2 rw1 eht ewt
gd edy sat2 rh1 eht ewt
gd ex +- hc edx 0
gd ey +- vc edy 0
gd owt sin rw4 enAng
gd oht cos rh4 enAng
gd odx cat2 rw4 oht owt
gd ody sat2 rh4 oht owt
gd ox +- hc odx 0
gd oy +- vc ody 0
gd pwt sin rw3 ptAng
gd pht cos rh3 ptAng
gd pdx cat2 rw3 pht pwt
gd pdy sat2 rh3 pht pwt
gd px +- hc pdx 0
gd py +- vc pdy 0
gd nwt sin rw5 enAng
gd nht cos rh5 enAng
gd ndx cat2 rw5 nht nwt
gd ndy sat2 rh5 nht nwt
gd nx +- hc ndx 0
gd ny +- vc ndy 0
gd iwt sin rw2 enAng
gd iht cos rh2 enAng
gd idx cat2 rw2 iht iwt
gd idy sat2 rh2 iht iwt
gd ix +- hc idx 0
gd iy +- vc idy 0
gd qtAng +- stAng 0 aAng
gd iswt sin rw2 stAng
gd isht cos rh2 stAng
gd isdx cat2 rw2 isht iswt
gd isdy sat2 rh2 isht iswt
gd isx +- hc isdx 0
gd isy +- vc isdy 0
gd nswt sin rw5 stAng
gd nsht cos rh5 stAng
gd nsdx cat2 rw5 nsht nswt
gd nsdy sat2 rh5 nsht nswt
gd nsx +- hc nsdx 0
gd nsy +- vc nsdy 0
gd pswt sin rw3 qtAng
gd psht cos rh3 qtAng
gd psdx cat2 rw3 psht pswt
gd psdy sat2 rh3 psht pswt
gd psx +- hc psdx 0
gd psy +- vc psdy 0
gd oswt sin rw4 stAng
gd osht cos rh4 stAng
gd osdx cat2 rw4 osht oswt
gd osdy sat2 rh4 osht oswt
gd osx +- hc osdx 0
gd osy +- vc osdy 0
path
M isx isy L nsx nsy L psx psy L osx osy L sx sy A rw1 rh1 stAng swAng L ox oy L px py L nx ny L ix iy A rw2 rh2 enAng iswAng Z

shape gear6
av adj1 15000
av adj2 3526
gd a1 pin 0 adj1 20000
gd a2 pin 0 adj2 5358
gd th */ ss a1 100000
gd rw +- wd2 0 th
gd rh +- hd2 0 th
gd di val 900000
gd dt */ adj2 3600000 28208
gd do +- di 0 dt
gd c0 val 16200000
gd a0 +- c0 0 di
gd b0 +- c0 0 do
gd e0 +- c0 do 0
gd f0 +- c0 di 0
gd A0x0 cos rw a0
gd A0y0 sin rh a0
gd A0x +- hc A0x0 0
gd A0y +- vc A0y0 0
gd A0v at2 A0x0 A0y0
gd B0x0 cos wd2 b0
gd B0y0 sin hd2 b0
gd B0x +- hc B0x0 0
gd B0y +- vc B0y0 0
gd B0v at2 B0x0 B0y0
gd E0x0 cos wd2 e0
gd E0y0 sin hd2 e0
gd E0x +- hc E0x0 0
gd E0y +- vc E0y0 0
gd E0v at2 E0x0 E0y0
gd F0x0 cos rw f0
gd F0y0 sin rh f0
gd F0x +- hc F0x0 0
gd F0y +- vc F0y0 0
gd F0v at2 F0x0 F0y0
gd c1 val 19800000
gd a1 +- c1 0 di
gd b1 +- c1 0 do
gd e1 +- c1 do 0
gd f1 +- c1 di 0
gd A1x0 cos rw a1
gd A1y0 sin rh a1
gd A1x +- hc A1x0 0
gd A1y +- vc A1y0 0
gd A1v at2 A1x0 A1y0
gd B1x0 cos wd2 b1
gd B1y0 sin hd2 b1
gd B1x +- hc B1x0 0
gd B1y +- vc B1y0 0
gd B1v at2 B1x0 B1y0
gd E1x0 cos wd2 e1
gd E1y0 sin hd2 e1
gd E1x +- hc E1x0 0
gd E1y +- vc E1y0 0
gd E1v at2 E1x0 E1y0
gd F1x0 cos rw f1
gd F1y0 sin rh f1
gd F1x +- hc F1x0 0
gd F1y +- vc F1y0 0
gd F1v at2 F1x0 F1y0
gd c2 val 1800000
gd a2 +- c2 0 di
gd b2 +- c2 0 do
gd e2 +- c2 do 0
gd f2 +- c2 di 0
gd A2x0 cos rw a2
gd A2y0 sin rh a2
gd A2x +- hc A2x0 0
gd A2y +- vc A2y0 0
gd A2v at2 A2x0 A2y0
gd B2x0 cos wd2 b2
gd B2y0 sin hd2 b2
gd B2x +- hc B2x0 0
gd B2y +- vc B2y0 0
gd B2v at2 B2x0 B2y0
gd E2x0 cos wd2 e2
gd E2y0 sin hd2 e2
gd E2x +- hc E2x0 0
gd E2y +- vc E2y0 0
gd E2v at2 E2x0 E2y0
gd F2x0 cos rw f2
gd F2y0 sin rh f2
gd F2x +- hc F2x0 0
gd F2y +- vc F2y0 0
gd F2v at2 F2x0 F2y0
gd c3 val 5400000
gd a3 +- c3 0 di
gd b3 +- c3 0 do
gd e3 +- c3 do 0
gd f3 +- c3 di 0
gd A3x0 cos rw a3
gd A3y0 sin rh a3
gd A3x +- hc A3x0 0
gd A3y +- vc A3y0 0
gd A3v at2 A3x0 A3y0
gd B3x0 cos wd2 b3
gd B3y0 sin hd2 b3
gd B3x +- hc B3x0 0
gd B3y +- vc B3y0 0
gd B3v at2 B3x0 B3y0
gd E3x0 cos wd2 e3
gd E3y0 sin hd2 e3
gd E3x +- hc E3x0 0
gd E3y +- vc E3y0 0
gd E3v at2 E3x0 E3y0
gd F3x0 cos rw f3
gd F3y0 sin rh f3
gd F3x +- hc F3x0 0
gd F3y +- vc F3y0 0
gd F3v at2 F3x0 F3y0
gd c4 val 9000000
gd a4 +- c4 0 di
gd b4 +- c4 0 do
gd e4 +- c4 do 0
gd f4 +- c4 di 0
gd A4x0 cos rw a4
gd A4y0 sin rh a4
gd A4x +- hc A4x0 0
gd A4y +- vc A4y0 0
gd A4v at2 A4x0 A4y0
gd B4x0 cos wd2 b4
gd B4y0 sin hd2 b4
gd B4x +- hc B4x0 0
gd B4y +- vc B4y0 0
gd B4v at2 B4x0 B4y0
gd E4x0 cos wd2 e4
gd E4y0 sin hd2 e4
gd E4x +- hc E4x0 0
gd E4y +- vc E4y0 0
gd E4v at2 E4x0 E4y0
gd F4x0 cos rw f4
gd F4y0 sin rh f4
gd F4x +- hc F4x0 0
gd F4y +- vc F4y0 0
gd F4v at2 F4x0 F4y0
gd c5 val 12600000
gd a5 +- c5 0 di
gd b5 +- c5 0 do
gd e5 +- c5 do 0
gd f5 +- c5 di 0
gd A5x0 cos rw a5
gd A5y0 sin rh a5
gd A5x +- hc A5x0 0
gd A5y +- vc A5y0 0
gd A5v at2 A5x0 A5y0
gd B5x0 cos wd2 b5
gd B5y0 sin hd2 b5
gd B5x +- hc B5x0 0
gd B5y +- vc B5y0 0
gd B5v at2 B5x0 B5y0
gd E5x0 cos wd2 e5
gd E5y0 sin hd2 e5
gd E5x +- hc E5x0 0
gd E5y +- vc E5y0 0
gd E5v at2 E5x0 E5y0
gd F5x0 cos rw f5
gd F5y0 sin rh f5
gd F5x +- hc F5x0 0
gd F5y +- vc F5y0 0
gd F5v at2 F5x0 F5y0
gd s0 +- A1v 0 F0v
gd t0 +- s0 21600000 0
gd g0 ?: s0 s0 t0
gd s1 +- A2v 0 F1v
gd t1 +- s1 21600000 0
gd g1 ?: s1 s1 t1
gd s2 +- A3v 0 F2v
gd t2 +- s2 21600000 0
gd g2 ?: s2 s2 t2
gd s3 +- A4v 0 F3v
gd t3 +- s3 21600000 0
gd g3 ?: s3 s3 t3
gd s4 +- A5v 0 F4v
gd t4 +- s4 21600000 0
gd g4 ?: s4 s4 t4
gd s5 +- A0v 0 F5v
gd t5 +- s5 21600000 0
gd g5 ?: s5 s5 t5
gd idx cos rw 2700000
gd idy sin rh 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M A0x A0y L B0x B0y L E0x E0y L F0x F0y A rw rh F0v g0 L B1x B1y L E1x E1y L F1x F1y A rw rh F1v g1 L B2x B2y L E2x E2y L F2x F2y A rw rh F2v g2 L B3x B3y L E3x E3y L F3x F3y A rw rh F3v g3 L B4x B4y L E4x E4y L F4x F4y A rw rh F4v g4 L B5x B5y L E5x E5y L F5x F5y A rw rh F5v g5 Z

shape gear9
av adj1 10000
av adj2 1763
gd a1 pin 0 adj1 20000
gd a2 pin 0 adj2 5358
gd th */ ss a1 100000
gd rw +- wd2 0 th
gd rh +- hd2 0 th
gd di val 600000
gd dt */ adj2 2400000 14104
gd do +- di 0 dt
gd c0 val 16200000
gd a0 +- c0 0 di
gd b0 +- c0 0 do
gd e0 +- c0 do 0
gd f0 +- c0 di 0
gd A0x0 cos rw a0
gd A0y0 sin rh a0
gd A0x +- hc A0x0 0
gd A0y +- vc A0y0 0
gd A0v at2 A0x0 A0y0
gd B0x0 cos wd2 b0
gd B0y0 sin hd2 b0
gd B0x +- hc B0x0 0
gd B0y +- vc B0y0 0
gd B0v at2 B0x0 B0y0
gd E0x0 cos wd2 e0
gd E0y0 sin hd2 e0
gd E0x +- hc E0x0 0
gd E0y +- vc E0y0 0
gd E0v at2 E0x0 E0y0
gd F0x0 cos rw f0
gd F0y0 sin rh f0
gd F0x +- hc F0x0 0
gd F0y +- vc F0y0 0
gd F0v at2 F0x0 F0y0
gd c1 val 18600000
gd a1 +- c1 0 di
gd b1 +- c1 0 do
gd e1 +- c1 do 0
gd f1 +- c1 di 0
gd A1x0 cos rw a1
gd A1y0 sin rh a1
gd A1x +- hc A1x0 0
gd A1y +- vc A1y0 0
gd A1v at2 A1x0 A1y0
gd B1x0 cos wd2 b1
gd B1y0 sin hd2 b1
gd B1x +- hc B1x0 0
gd B1y +- vc B1y0 0
gd B1v at2 B1x0 B1y0
gd E1x0 cos wd2 e1
gd E1y0 sin hd2 e1
gd E1x +- hc E1x0 0
gd E1y +- vc E1y0 0
gd E1v at2 E1x0 E1y0
gd F1x0 cos rw f1
gd F1y0 sin rh f1
gd F1x +- hc F1x0 0
gd F1y +- vc F1y0 0
gd F1v at2 F1x0 F1y0
gd c2 val 21000000
gd a2 +- c2 0 di
gd b2 +- c2 0 do
gd e2 +- c2 do 0
gd f2 +- c2 di 0
gd A2x0 cos rw a2
gd A2y0 sin rh a2
gd A2x +- hc A2x0 0
gd A2y +- vc A2y0 0
gd A2v at2 A2x0 A2y0
gd B2x0 cos wd2 b2
gd B2y0 sin hd2 b2
gd B2x +- hc B2x0 0
gd B2y +- vc B2y0 0
gd B2v at2 B2x0 B2y0
gd E2x0 cos wd2 e2
gd E2y0 sin hd2 e2
gd E2x +- hc E2x0 0
gd E2y +- vc E2y0 0
gd E2v at2 E2x0 E2y0
gd F2x0 cos rw f2
gd F2y0 sin rh f2
gd F2x +- hc F2x0 0
gd F2y +- vc F2y0 0
gd F2v at2 F2x0 F2y0
gd c3 val 1800000
gd a3 +- c3 0 di
gd b3 +- c3 0 do
gd e3 +- c3 do 0
gd f3 +- c3 di 0
gd A3x0 cos rw a3
gd A3y0 sin rh a3
gd A3x +- hc A3x0 0
gd A3y +- vc A3y0 0
gd A3v at2 A3x0 A3y0
gd B3x0 cos wd2 b3
gd B3y0 sin hd2 b3
gd B3x +- hc B3x0 0
gd B3y +- vc B3y0 0
gd B3v at2 B3x0 B3y0
gd E3x0 cos wd2 e3
gd E3y0 sin hd2 e3
gd E3x +- hc E3x0 0
gd E3y +- vc E3y0 0
gd E3v at2 E3x0 E3y0
gd F3x0 cos rw f3
gd F3y0 sin rh f3
gd F3x +- hc F3x0 0
gd F3y +- vc F3y0 0
gd F3v at2 F3x0 F3y0
gd c4 val 4200000
gd a4 +- c4 0 di
gd b4 +- c4 0 do
gd e4 +- c4 do 0
gd f4 +- c4 di 0
gd A4x0 cos rw a4
gd A4y0 sin rh a4
gd A4x +- hc A4x0 0
gd A4y +- vc A4y0 0
gd A4v at2 A4x0 A4y0
gd B4x0 cos wd2 b4
gd B4y0 sin hd2 b4
gd B4x +- hc B4x0 0
gd B4y +- vc B4y0 0
gd B4v at2 B4x0 B4y0
gd E4x0 cos wd2 e4
gd E4y0 sin hd2 e4
gd E4x +- hc E4x0 0
gd E4y +- vc E4y0 0
gd E4v at2 E4x0 E4y0
gd F4x0 cos rw f4
gd F4y0 sin rh f4
gd F4x +- hc F4x0 0
gd F4y +- vc F4y0 0
gd F4v at2 F4x0 F4y0
gd c5 val 6600000
gd a5 +- c5 0 di
gd b5 +- c5 0 do
gd e5 +- c5 do 0
gd f5 +- c5 di 0
gd A5x0 cos rw a5
gd A5y0 sin rh a5
gd A5x +- hc A5x0 0
gd A5y +- vc A5y0 0
gd A5v at2 A5x0 A5y0
gd B5x0 cos wd2 b5
gd B5y0 sin hd2 b5
gd B5x +- hc B5x0 0
gd B5y +- vc B5y0 0
gd B5v at2 B5x0 B5y0
gd E5x0 cos wd2 e5
gd E5y0 sin hd2 e5
gd E5x +- hc E5x0 0
gd E5y +- vc E5y0 0
gd E5v at2 E5x0 E5y0
gd F5x0 cos rw f5
gd F5y0 sin rh f5
gd F5x +- hc F5x0 0
gd F5y +- vc F5y0 0
gd F5v at2 F5x0 F5y0
gd c6 val 9000000
gd a6 +- c6 0 di
gd b6 +- c6 0 do
gd e6 +- c6 do 0
gd f6 +- c6 di 0
gd A6x0 cos rw a6
gd A6y0 sin rh a6
gd A6x +- hc A6x0 0
gd A6y +- vc A6y0 0
gd A6v at2 A6x0 A6y0
gd B6x0 cos wd2 b6
gd B6y0 sin hd2 b6
gd B6x +- hc B6x0 0
gd B6y +- vc B6y0 0
gd B6v at2 B6x0 B6y0
gd E6x0 cos wd2 e6
gd E6y0 sin hd2 e6
gd E6x +- hc E6x0 0
gd E6y +- vc E6y0 0
gd E6v at2 E6x0 E6y0
gd F6x0 cos rw f6
gd F6y0 sin rh f6
gd F6x +- hc F6x0 0
gd F6y +- vc F6y0 0
gd F6v at2 F6x0 F6y0
gd c7 val 11400000
gd a7 +- c7 0 di
gd b7 +- c7 0 do
gd e7 +- c7 do 0
gd f7 +- c7 di 0
gd A7x0 cos rw a7
gd A7y0 sin rh a7
gd A7x +- hc A7x0 0
gd A7y +- vc A7y0 0
gd A7v at2 A7x0 A7y0
gd B7x0 cos wd2 b7
gd B7y0 sin hd2 b7
gd B7x +- hc B7x0 0
gd B7y +- vc B7y0 0
gd B7v at2 B7x0 B7y0
gd E7x0 cos wd2 e7
gd E7y0 sin hd2 e7
gd E7x +- hc E7x0 0
gd E7y +- vc E7y0 0
gd E7v at2 E7x0 E7y0
gd F7x0 cos rw f7
gd F7y0 sin rh f7
gd F7x +- hc F7x0 0
gd F7y +- vc F7y0 0
gd F7v at2 F7x0 F7y0
gd c8 val 13800000
gd a8 +- c8 0 di
gd b8 +- c8 0 do
gd e8 +- c8 do 0
gd f8 +- c8 di 0
gd A8x0 cos rw a8
gd A8y0 sin rh a8
gd A8x +- hc A8x0 0
gd A8y +- vc A8y0 0
gd A8v at2 A8x0 A8y0
gd B8x0 cos wd2 b8
gd B8y0 sin hd2 b8
gd B8x +- hc B8x0 0
gd B8y +- vc B8y0 0
gd B8v at2 B8x0 B8y0
gd E8x0 cos wd2 e8
gd E8y0 sin hd2 e8
gd E8x +- hc E8x0 0
gd E8y +- vc E8y0 0
gd E8v at2 E8x0 E8y0
gd F8x0 cos rw f8
gd F8y0 sin rh f8
gd F8x +- hc F8x0 0
gd F8y +- vc F8y0 0
gd F8v at2 F8x0 F8y0
gd s0 +- A1v 0 F0v
gd t0 +- s0 21600000 0
gd g0 ?: s0 s0 t0
gd s1 +- A2v 0 F1v
gd t1 +- s1 21600000 0
gd g1 ?: s1 s1 t1
gd s2 +- A3v 0 F2v
gd t2 +- s2 21600000 0
gd g2 ?: s2 s2 t2
gd s3 +- A4v 0 F3v
gd t3 +- s3 21600000 0
gd g3 ?: s3 s3 t3
gd s4 +- A5v 0 F4v
gd t4 +- s4 21600000 0
gd g4 ?: s4 s4 t4
gd s5 +- A6v 0 F5v
gd t5 +- s5 21600000 0
gd g5 ?: s5 s5 t5
gd s6 +- A7v 0 F6v
gd t6 +- s6 21600000 0
gd g6 ?: s6 s6 t6
gd s7 +- A8v 0 F7v
gd t7 +- s7 21600000 0
gd g7 ?: s7 s7 t7
gd s8 +- A0v 0 F8v
gd t8 +- s8 21600000 0
gd g8 ?: s8 s8 t8
gd idx cos rw 2700000
gd idy sin rh 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M A0x A0y L B0x B0y L E0x E0y L F0x F0y A rw rh F0v g0 L B1x B1y L E1x E1y L F1x F1y A rw rh F1v g1 L B2x B2y L E2x E2y L F2x F2y A rw rh F2v g2 L B3x B3y L E3x E3y L F3x F3y A rw rh F3v g3 L B4x B4y L E4x E4y L F4x F4y A rw rh F4v g4 L B5x B5y L E5x E5y L F5x F5y A rw rh F5v g5 L B6x B6y L E6x E6y L F6x F6y A rw rh F6v g6 L B7x B7y L E7x E7y L F7x F7y A rw rh F7v g7 L B8x B8y L E8x E8y L F8x F8y A rw rh F8v g8 Z

# ---------------------------------------------------------------- symbols
shape heart
gd dx1 */ w 49 48
gd dx2 */ w 10 48
gd x1 +- hc 0 dx1
gd x2 +- hc 0 dx2
gd x3 +- hc dx2 0
gd x4 +- hc dx1 0
gd y1 +- t 0 hd3
gd il */ w 1 6
gd ir */ w 5 6
gd ib */ h 2 3
rect il hd4 ir ib
path
M hc hd4 C x3 y1 x4 hd4 hc b C x1 hd4 x2 y1 hc hd4 Z

shape lightningBolt
gd x1 */ w 5022 21600
gd x3 */ w 8472 21600
gd x4 */ w 8757 21600
gd x5 */ w 10012 21600
gd x8 */ w 12860 21600
gd x9 */ w 13917 21600
gd x11 */ w 16577 21600
gd y1 */ h 3890 21600
gd y2 */ h 6080 21600
gd y4 */ h 7437 21600
gd y6 */ h 9705 21600
gd y7 */ h 12007 21600
gd y10 */ h 14277 21600
gd y11 */ h 14915 21600
rect x4 y4 x9 y10
path w=21600 h=21600
M 8472 0 L 12860 6080 L 11050 6797 L 16577 12007 L 14767 12877 L 21600 21600 L 10012 14915 L 12222 13987 L 5022 9705 L 7602 8382 L 0 3890 Z

shape sun
av adj 25000
gd a pin 12500 adj 46875
gd g0 +- 50000 0 a
gd g1 */ g0 30274 32768
gd g2 */ g0 12540 32768
gd g3 +- g1 50000 0
gd g4 +- g2 50000 0
gd g5 +- 50000 0 g1
gd g6 +- 50000 0 g2
gd g7 */ g0 23170 32768
gd g8 +- 50000 g7 0
gd g9 +- 50000 0 g7
gd g10 */ g5 3 4
gd g11 */ g6 3 4
gd g12 +- g10 3662 0
gd g13 +- g11 3662 0
gd g14 +- g11 12500 0
gd g15 +- 100000 0 g10
gd g16 +- 100000 0 g12
gd g17 +- 100000 0 g13
gd g18 +- 100000 0 g14
gd ox1 */ w 18436 21600
gd oy1 */ h 3163 21600
gd ox2 */ w 3163 21600
gd oy2 */ h 18436 21600
gd x8 */ w g8 100000
gd x9 */ w g9 100000
gd x10 */ w g10 100000
gd x12 */ w g12 100000
gd x13 */ w g13 100000
gd x14 */ w g14 100000
gd x15 */ w g15 100000
gd x16 */ w g16 100000
gd x17 */ w g17 100000
gd x18 */ w g18 100000
gd x19 */ w a 100000
gd wR */ w g0 100000
gd hR */ h g0 100000
gd y8 */ h g8 100000
gd y9 */ h g9 100000
gd y10 */ h g10 100000
gd y12 */ h g12 100000
gd y13 */ h g13 100000
gd y14 */ h g14 100000
gd y15 */ h g15 100000
gd y16 */ h g16 100000
gd y17 */ h g17 100000
gd y18 */ h g18 100000
rect x9 y9 x8 y8
path
M r vc L x15 y18 L x15 y14 Z
M ox1 oy1 L x16 y13 L x17 y12 Z
M hc t L x18 y10 L x14 y10 Z
M ox2 oy1 L x13 y12 L x12 y13 Z
M l vc L x10 y14 L x10 y18 Z
M ox2 oy2 L x12 y17 L x13 y16 Z
M hc b L x14 y15 L x18 y15 Z
M ox1 oy2 L x17 y16 L x16 y17 Z
M x19 vc A wR hR cd2 21600000 Z

shape moon
av adj 50000
gd a pin 0 adj 87500
gd g0 */ ss a 100000
gd g0w */ g0 w ss
gd g1 +- ss 0 g0
gd g2 */ g0 g0 g1
gd g3 */ ss ss g1
gd g4 */ g3 2 1
gd g5 +- g4 0 g2
gd g6 +- g5 0 g0
gd g6w */ g6 w ss
gd g7 */ g5 1 2
gd g8 +- g7 0 g0
gd dy1 */ g8 hd2 ss
gd g10h +- vc 0 dy1
gd g11h +- vc dy1 0
gd g12 */ g0 9598 32768
gd g12w */ g12 w ss
gd g13 +- ss 0 g12
gd q1 */ ss ss 1
gd q2 */ g13 g13 1
gd q3 +- q1 0 q2
gd q4 sqrt q3
gd dy4 */ q4 hd2 ss
gd g15h +- vc 0 dy4
gd g16h +- vc dy4 0
gd g17w +- g6w 0 g0w
gd g18w */ g17w 1 2
gd dx2p +- g0w g18w w
gd dx2 */ dx2p -1 1
gd dy2 */ hd2 -1 1
gd stAng1 at2 dx2 dy2
gd enAngp1 at2 dx2 hd2
gd enAng1 +- enAngp1 0 21600000
gd swAng1 +- enAng1 0 stAng1
rect g12w g15h g0w g16h
path
M r b A w hd2 cd4 cd2 A g18w dy1 stAng1 swAng1 Z

shape smileyFace
av adj 4653
gd a pin -4653 adj 4653
gd x1 */ w 4969 21699
gd x2 */ w 6215 21600
gd x3 */ w 13135 21600
gd x4 */ w 16640 21600
gd y1 */ h 7570 21600
gd y3 */ h 16515 21600
gd dy2 */ h a 100000
gd y2 +- y3 0 dy2
gd y4 +- y3 dy2 0
gd dy3 */ h a 50000
gd y5 +- y4 dy3 0
gd idx cos wd2 2700000
gd idy sin hd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
gd wR */ w 1125 21600
gd hR */ h 1125 21600
rect il it ir ib
path stroke=0
M l vc A wd2 hd2 cd2 21600000 Z
path fill=darkenLess
M x2 y1 A wR hR cd2 21600000 M x3 y1 A wR hR cd2 21600000
path fill=none
M x1 y2 Q hc y5 x4 y2
path fill=none
M l vc A wd2 hd2 cd2 21600000 Z

shape cloud
gd il */ w 2977 21600
gd it */ h 3262 21600
gd ir */ w 17087 21600
gd ib */ h 17337 21600
rect il it ir ib
path w=43200 h=43200
M 3900 14370 A 6753 9190 -11429249 7426832 A 5333 7267 -8646143 5396714 A 4365 5945 -8748475 5983381 A 4857 6595 -7859164 7034504 A 5333 7273 -4722533 6541615 A 6775 9220 -2776035 7816140 A 5785 7867 37501 6842000 A 6752 9215 1347096 6910353 A 7720 10543 3974558 4542661 A 4360 5918 -16496525 8804134 A 4345 5945 -14809710 9151131 Z
path w=43200 h=43200 fill=none
M 4693 26177 A 4345 5945 5204520 1585770
M 6928 34899 A 4360 5918 4416628 686848
M 16478 39090 A 6752 9215 8257449 844866
M 28827 34751 A 6752 9215 387196 959901
M 34129 22954 A 5785 7867 -4217541 1759649
M 41798 15354 A 5333 7273 1819082 1665090
M 38324 5426 A 4857 6595 -824660 891534
M 29078 3952 A 4857 6595 -8950887 1091722
M 22141 4720 A 4365 5945 -9809656 1061181
M 14000 5192 A 6753 9190 -4002417 739161
M 4127 15789 A 6753 9190 9459261 711490

shape cloudCallout
av adj1 -20833
av adj2 62500
gd dxPos */ w adj1 100000
gd dyPos */ h adj2 100000
gd xPos +- hc dxPos 0
gd yPos +- vc dyPos 0
gd ht cat2 hd2 dxPos dyPos
gd wt sat2 wd2 dxPos dyPos
gd g2 cat2 wd2 ht wt
gd g3 sat2 hd2 ht wt
gd g4 +- hc g2 0
gd g5 +- vc g3 0
gd g6 +- g4 0 xPos
gd g7 +- g5 0 yPos
gd g8 mod g6 g7 0
gd g9 */ ss 6600 21600
gd g10 +- g8 0 g9
gd g11 */ g10 1 3
gd g12 */ ss 1800 21600
gd g13 +- g11 g12 0
gd g14 */ g13 g6 g8
gd g15 */ g13 g7 g8
gd g16 +- g14 xPos 0
gd g17 +- g15 yPos 0
gd g18 */ ss 4800 21600
gd g19 */ g11 2 1
gd g20 +- g18 g19 0
gd g21 */ g20 g6 g8
gd g22 */ g20 g7 g8
gd g23 +- g21 xPos 0
gd g24 +- g22 yPos 0
gd g25 */ ss 1200 21600
gd g26 */ ss 600 21600
gd x23 +- xPos g26 0
gd x24 +- g16 g25 0
gd x25 +- g23 g12 0
gd il */ w 2977 21600
gd it */ h 3262 21600
gd ir */ w 17087 21600
gd ib */ h 17337 21600
rect il it ir ib
paths cloud
path
M x23 yPos A g26 g26 0 21600000 Z
path
M x24 g17 A g25 g25 0 21600000 Z
path
M x25 g24 A g12 g12 0 21600000 Z

# ---------------------------------------------------------------- callouts
shape wedgeRectCallout
av adj1 -20833
av adj2 62500
gd dxPos */ w adj1 100000
gd dyPos */ h adj2 100000
gd xPos +- hc dxPos 0
gd yPos +- vc dyPos 0
gd dx */ dxPos h 1
gd dy */ dyPos w 1
gd dq */ dxPos h w
gd ady abs dyPos
gd adq abs dq
gd dz +- ady 0 adq
gd xg1 ?: dxPos 7 2
gd xg2 ?: dxPos 10 5
gd x1 */ w xg1 12
gd x2 */ w xg2 12
gd yg1 ?: dyPos 7 2
gd yg2 ?: dyPos 10 5
gd y1 */ h yg1 12
gd y2 */ h yg2 12
gd t1 ?: dxPos l xPos
gd xl ?: dz l t1
gd t2 ?: dyPos x1 xPos
gd xt ?: dz t2 x1
gd t3 ?: dxPos xPos r
gd xr ?: dz r t3
gd t4 ?: dyPos xPos x1
gd xb ?: dz t4 x1
gd t5 ?: dxPos y1 yPos
gd yl ?: dz y1 t5
gd t6 ?: dyPos t yPos
gd yt ?: dz t6 t
gd t7 ?: dxPos yPos y1
gd yr ?: dz y1 t7
gd t8 ?: dyPos yPos b
gd yb ?: dz t8 b
path
M l t L x1 t L xt yt L x2 t L r t L r y1 L xr yr L r y2 L r b L x2 b L xb yb L x1 b L l b L l y2 L xl yl L l y1 Z

shape wedgeRoundRectCallout
use wedgeRectCallout
av adj3 16667
gd u1 */ ss adj3 100000
gd u2 +- r 0 u1
gd v2 +- b 0 u1
gd il */ u1 29289 100000
gd ir +- r 0 il
gd ib +- b 0 il
rect il il ir ib
path
M l u1 A u1 u1 cd2 cd4 L x1 t L xt yt L x2 t L u2 t A u1 u1 3cd4 cd4 L r y1 L xr yr L r y2 L r v2 A u1 u1 0 cd4 L x2 b L xb yb L x1 b L u1 b A u1 u1 cd4 cd4 L l y2 L xl yl L l y1 Z

shape wedgeEllipseCallout
av adj1 -20833
av adj2 62500
gd dxPos */ w adj1 100000
gd dyPos */ h adj2 100000
gd xPos +- hc dxPos 0
gd yPos +- vc dyPos 0
gd sdx */ dxPos h 1
gd sdy */ dyPos w 1
gd pang at2 sdx sdy
gd stAng +- pang 660000 0
gd enAng +- pang 0 660000
gd dx1 cos wd2 stAng
gd dy1 sin hd2 stAng
gd x1 +- hc dx1 0
gd y1 +- vc dy1 0
gd dx2 cos wd2 enAng
gd dy2 sin hd2 enAng
gd x2 +- hc dx2 0
gd y2 +- vc dy2 0
gd stAng1 at2 dx1 dy1
gd enAng1 at2 dx2 dy2
gd swAng1 +- enAng1 0 stAng1
gd swAng2 +- swAng1 21600000 0
gd swAng ?: swAng1 swAng1 swAng2
gd idx cos wd2 2700000
gd idy sin hd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect il it ir ib
path
M xPos yPos L x1 y1 A wd2 hd2 stAng1 swAng L xPos yPos Z

shape callout1
av adj1 18750
av adj2 -8333
av adj3 112500
av adj4 -38333
gd y1 */ h adj1 100000
gd x1 */ w adj2 100000
gd y2 */ h adj3 100000
gd x2 */ w adj4 100000
path stroke=0
M l t L r t L r b L l b Z
path fill=none
M x1 y1 L x2 y2

shape callout2
av adj1 18750
av adj2 -8333
av adj3 18750
av adj4 -16667
av adj5 112500
av adj6 -46667
gd y1 */ h adj1 100000
gd x1 */ w adj2 100000
gd y2 */ h adj3 100000
gd x2 */ w adj4 100000
gd y3 */ h adj5 100000
gd x3 */ w adj6 100000
path stroke=0
M l t L r t L r b L l b Z
path fill=none
M x1 y1 L x2 y2 L x3 y3

shape callout3
av adj1 18750
av adj2 -8333
av adj3 18750
av adj4 -16667
av adj5 100000
av adj6 -16667
av adj7 112963
av adj8 -8333
gd y1 */ h adj1 100000
gd x1 */ w adj2 100000
gd y2 */ h adj3 100000
gd x2 */ w adj4 100000
gd y3 */ h adj5 100000
gd x3 */ w adj6 100000
gd y4 */ h adj7 100000
gd x4 */ w adj8 100000
path stroke=0
M l t L r t L r b L l b Z
path fill=none
M x1 y1 L x2 y2 L x3 y3 L x4 y4

shape accentCallout1
use callout1
path stroke=0
M l t L r t L r b L l b Z
path fill=none
M x1 t L x1 b
path fill=none
M x1 y1 L x2 y2

shape accentCallout2
use callout2
path stroke=0
M l t L r t L r b L l b Z
path fill=none
M x1 t L x1 b
path fill=none
M x1 y1 L x2 y2 L x3 y3

shape accentCallout3
use callout3
path stroke=0
M l t L r t L r b L l b Z
path fill=none
M x1 t L x1 b
path fill=none
M x1 y1 L x2 y2 L x3 y3 L x4 y4

shape borderCallout1
use callout1
path
M l t L r t L r b L l b Z
path fill=none
M x1 y1 L x2 y2

shape borderCallout2
use callout2
path
M l t L r t L r b L l b Z
path fill=none
M x1 y1 L x2 y2 L x3 y3

shape borderCallout3
use callout3
path
M l t L r t L r b L l b Z
path fill=none
M x1 y1 L x2 y2 L x3 y3 L x4 y4

shape accentBorderCallout1
use callout1
path
M l t L r t L r b L l b Z
path fill=none
M x1 t L x1 b
path fill=none
M x1 y1 L x2 y2

shape accentBorderCallout2
use callout2
path
M l t L r t L r b L l b Z
path fill=none
M x1 t L x1 b
path fill=none
M x1 y1 L x2 y2 L x3 y3

shape accentBorderCallout3
use callout3
path
M l t L r t L r b L l b Z
path fill=none
M x1 t L x1 b
path fill=none
M x1 y1 L x2 y2 L x3 y3 L x4 y4
# ---------------------------------------------------------------- ribbons, scrolls and waves
shape ribbon
av adj1 16667
av adj2 50000
gd a1 pin 0 adj1 33333
gd a2 pin 25000 adj2 75000
gd x10 +- r 0 wd8
gd dx2 */ w a2 200000
gd x2 +- hc 0 dx2
gd x9 +- hc dx2 0
gd x3 +- x2 wd32 0
gd x8 +- x9 0 wd32
gd x5 +- x2 wd8 0
gd x6 +- x9 0 wd8
gd x4 +- x5 0 wd32
gd x7 +- x6 wd32 0
gd y1 */ h a1 200000
gd y2 */ h a1 100000
gd y4 +- b 0 y2
gd y3 */ y4 1 2
gd hR */ h a1 400000
gd y5 +- b 0 hR
gd y6 +- y2 0 hR
rect x2 y2 x9 b
path stroke=0
M l t L x4 t A wd32 hR 3cd4 cd2 L x3 y1 A wd32 hR 3cd4 -10800000 L x8 y2 A wd32 hR cd4 -10800000 L x7 y1 A wd32 hR cd4 cd2 L r t L x10 y3 L r y4 L x9 y4 L x9 y5 A wd32 hR 0 cd4 L x3 b A wd32 hR cd4 cd4 L x2 y4 L l y4 L wd8 y3 Z
path stroke=0 fill=darkenLess
M x5 hR A wd32 hR 0 cd4 L x3 y1 A wd32 hR 3cd4 -10800000 L x5 y2 Z M x6 hR A wd32 hR cd2 -5400000 L x8 y1 A wd32 hR 3cd4 cd2 L x6 y2 Z
path fill=none
M l t L x4 t A wd32 hR 3cd4 cd2 L x3 y1 A wd32 hR 3cd4 -10800000 L x8 y2 A wd32 hR cd4 -10800000 L x7 y1 A wd32 hR cd4 cd2 L r t L x10 y3 L r y4 L x9 y4 L x9 y5 A wd32 hR 0 cd4 L x3 b A wd32 hR cd4 cd4 L x2 y4 L l y4 L wd8 y3 Z M x5 hR L x5 y2 M x6 y2 L x6 hR M x2 y4 L x2 y6 M x9 y6 L x9 y4

shape ribbon2
like ribbon flipv

shape ellipseRibbon
av adj1 25000
av adj2 50000
av adj3 12500
gd a1 pin 0 adj1 100000
gd a2 pin 25000 adj2 75000
gd q10 +- 100000 0 a1
gd q11 */ q10 1 2
gd q12 +- a1 0 q11
gd minAdj3 max 0 q12
gd a3 pin minAdj3 adj3 a1
gd dx2 */ w a2 200000
gd x2 +- hc 0 dx2
gd x3 +- x2 wd8 0
gd x4 +- r 0 x3
gd x5 +- r 0 x2
gd x6 +- r 0 wd8
gd dy1 */ h a3 100000
gd f1 */ 4 dy1 w
gd q1 */ x3 x3 w
gd q2 +- x3 0 q1
gd y1 */ f1 q2 1
gd cx1 */ x3 1 2
gd cy1 */ f1 cx1 1
gd cx2 +- r 0 cx1
gd q1b */ h a1 100000
gd dy3 +- q1b 0 dy1
gd q3 */ x2 x2 w
gd q4 +- x2 0 q3
gd q5 */ f1 q4 1
gd y3 +- q5 dy3 0
gd q6 +- dy1 dy3 y3
gd q7 +- q6 dy1 0
gd cy3 +- q7 dy3 0
gd rh +- b 0 q1b
gd q8 */ dy1 14 16
gd y2 +/ q8 rh 2
gd y5 +- q5 rh 0
gd y6 +- y3 rh 0
gd cx4 */ x2 1 2
gd q9 */ f1 cx4 1
gd cy4 +- q9 rh 0
gd cx5 +- r 0 cx4
gd cy6 +- cy3 rh 0
gd y7 +- y1 dy3 0
gd cy7 +- q1b q1b y7
gd y8 +- b 0 dy1
rect x2 y3 x5 y6
path stroke=0
M l t Q cx1 cy1 x3 y1 L x2 y3 Q hc cy3 x5 y3 L x4 y1 Q cx2 cy1 r t L x6 y2 L r rh Q cx5 cy4 x5 y5 L x5 y6 Q hc cy6 x2 y6 L x2 y5 Q cx4 cy4 l rh L wd8 y2 Z
path stroke=0 fill=darkenLess
M x3 y7 L x3 y1 L x2 y3 Q hc cy3 x5 y3 L x4 y1 L x4 y7 Q hc cy7 x3 y7 Z
path fill=none
M l t Q cx1 cy1 x3 y1 L x2 y3 Q hc cy3 x5 y3 L x4 y1 Q cx2 cy1 r t L x6 y2 L r rh Q cx5 cy4 x5 y5 L x5 y6 Q hc cy6 x2 y6 L x2 y5 Q cx4 cy4 l rh L wd8 y2 Z M x2 y5 L x2 y3 M x5 y3 L x5 y5 M x3 y1 L x3 y7 M x4 y7 L x4 y1

shape ellipseRibbon2
like ellipseRibbon flipv

shape leftRightRibbon
av adj1 50000
av adj2 50000
av adj3 16667
gd a3 pin 0 adj3 33333
gd maxAdj1 +- 100000 0 a3
gd a1 pin 0 adj1 maxAdj1
gd w1 +- wd2 0 wd32
gd maxAdj2 */ 100000 w1 ss
gd a2 pin 0 adj2 maxAdj2
gd x1 */ ss a2 100000
gd x4 +- r 0 x1
gd dy1 */ h a1 200000
gd dy2 */ h a3 -200000
gd ly1 +- vc dy2 dy1
gd ry4 +- vc dy1 dy2
gd ly2 +- ly1 dy1 0
gd ry3 +- b 0 ly2
gd ly4 */ ly2 2 1
gd ry1 +- b 0 ly4
gd ly3 +- ly4 0 ly1
gd ry2 +- b 0 ly3
gd hR */ a3 ss 400000
gd x2 +- hc 0 wd32
gd x3 +- hc wd32 0
gd y1 +- ly1 hR 0
gd y2 +- ry2 0 hR
rect x1 ly1 x4 ry4
path stroke=0
M l ly2 L x1 t L x1 ly1 L hc ly1 A wd32 hR 3cd4 cd2 A wd32 hR 3cd4 -10800000 L x4 ry2 L x4 ry1 L r ry3 L x4 b L x4 ry4 L hc ry4 A wd32 hR cd4 cd4 L x2 ly3 L x1 ly3 L x1 ly4 Z
path stroke=0 fill=darkenLess
M x3 y1 A wd32 hR 0 cd4 A wd32 hR 3cd4 -10800000 L x3 ry2 Z
path fill=none
M l ly2 L x1 t L x1 ly1 L hc ly1 A wd32 hR 3cd4 cd2 A wd32 hR 3cd4 -10800000 L x4 ry2 L x4 ry1 L r ry3 L x4 b L x4 ry4 L hc ry4 A wd32 hR cd4 cd4 L x2 ly3 L x1 ly3 L x1 ly4 Z M x3 y1 L x3 ry2 M x2 y2 L x2 ly3

shape horizontalScroll
av adj 12500
gd a pin 0 adj 25000
gd ch */ ss a 100000
gd ch2 */ ch 1 2
gd ch4 */ ch 1 4
gd y3 +- ch ch2 0
gd y4 +- ch ch 0
gd y6 +- b 0 ch
gd y7 +- b 0 ch2
gd y5 +- y6 0 ch2
gd x3 +- r 0 ch
gd x4 +- r 0 ch2
rect ch ch x4 y6
path stroke=0
M l y3 A ch2 ch2 cd2 cd4 L x3 ch L x3 ch2 A ch2 ch2 cd2 cd2 L r y5 A ch2 ch2 0 cd4 L ch y6 L ch y7 A ch2 ch2 0 cd2 Z
path stroke=0 fill=darkenLess
M x4 ch L x4 ch2 A ch4 ch4 0 cd2 Z M ch2 y4 L ch2 y3 A ch4 ch4 cd2 cd2 A ch2 ch2 0 cd2 Z
path fill=none
M l y3 A ch2 ch2 cd2 cd4 L x3 ch L x3 ch2 A ch2 ch2 cd2 cd2 L r y5 A ch2 ch2 0 cd4 L ch y6 L ch y7 A ch2 ch2 0 cd2 Z M x3 ch L x4 ch A ch2 ch2 cd4 -5400000 M x4 ch L x4 ch2 A ch4 ch4 0 cd2 M ch2 y4 L ch2 y3 A ch4 ch4 cd2 cd2 A ch2 ch2 0 cd2 M ch y3 L ch y6

shape verticalScroll
like horizontalScroll transpose

shape wave
av adj1 12500
av adj2 0
gd a1 pin 0 adj1 20000
gd a2 pin -10000 adj2 10000
gd y1 */ h a1 100000
gd dy2 */ y1 10 3
gd y2 +- y1 0 dy2
gd y3 +- y1 dy2 0
gd y4 +- b 0 y1
gd y5 +- y4 0 dy2
gd y6 +- y4 dy2 0
gd dx1 */ w a2 100000
gd of2 */ w a2 50000
gd x1 abs dx1
gd dx2 ?: of2 0 of2
gd x2 +- l 0 dx2
gd dx5 ?: of2 of2 0
gd x5 +- r 0 dx5
gd dx3 +/ dx2 x5 3
gd x3 +- x2 dx3 0
gd x4 +/ x3 x5 2
gd x6 +- l dx5 0
gd x10 +- r dx2 0
gd x7 +- x6 dx3 0
gd x8 +/ x7 x10 2
gd x9 +- r 0 x1
gd il max x2 x6
gd ir min x5 x10
gd it */ h a1 50000
gd ib +- b 0 it
rect il it ir ib
path
M x2 y1 C x3 y2 x4 y3 x5 y1 L x10 y4 C x8 y6 x7 y5 x6 y4 Z

shape doubleWave
av adj1 6250
av adj2 0
gd a1 pin 0 adj1 12500
gd a2 pin -10000 adj2 10000
gd y1 */ h a1 100000
gd dy2 */ y1 10 3
gd y2 +- y1 0 dy2
gd y3 +- y1 dy2 0
gd y4 +- b 0 y1
gd y5 +- y4 0 dy2
gd y6 +- y4 dy2 0
gd dx1 */ w a2 100000
gd of2 */ w a2 50000
gd x1 abs dx1
gd dx2 ?: of2 0 of2
gd x2 +- l 0 dx2
gd dx8 ?: of2 of2 0
gd x8 +- r 0 dx8
gd dx3 +/ dx2 x8 6
gd x3 +- x2 dx3 0
gd dx4 +/ dx2 x8 3
gd x4 +- x2 dx4 0
gd x5 +/ x2 x8 2
gd x6 +- x5 dx3 0
gd x7 +/ x6 x8 2
gd x9 +- l dx8 0
gd x15 +- r dx2 0
gd x10 +- x9 dx3 0
gd x11 +- x9 dx4 0
gd x12 +/ x9 x15 2
gd x13 +- x12 dx3 0
gd x14 +/ x13 x15 2
gd x16 +- r 0 x1
gd xAdj +- hc dx1 0
gd il max x2 x9
gd ir min x8 x15
gd it */ h a1 50000
gd ib +- b 0 it
rect il it ir ib
path
M x2 y1 C x3 y2 x4 y3 x5 y1 C x6 y2 x7 y3 x8 y1 L x15 y4 C x14 y6 x13 y5 x12 y4 C x11 y6 x10 y5 x9 y4 Z

# ---------------------------------------------------------------- brackets and braces
shape leftBracket
av adj 8333
gd maxAdj */ 50000 h ss
gd a pin 0 adj maxAdj
gd y1 */ ss a 100000
gd y2 +- b 0 y1
gd dx1 cos w 2700000
gd dy1 sin y1 2700000
gd il +- r 0 dx1
gd it +- y1 0 dy1
gd ib +- b dy1 y1
rect il it r ib
path stroke=0
M r b A w y1 cd4 cd4 L l y1 A w y1 cd2 cd4 Z
path fill=none
M r b A w y1 cd4 cd4 L l y1 A w y1 cd2 cd4

shape rightBracket
av adj 8333
gd maxAdj */ 50000 h ss
gd a pin 0 adj maxAdj
gd y1 */ ss a 100000
gd y2 +- b 0 y1
gd dx1 cos w 2700000
gd dy1 sin y1 2700000
gd ir +- l dx1 0
gd it +- y1 0 dy1
gd ib +- b dy1 y1
rect l it ir ib
path stroke=0
M l t A w y1 3cd4 cd4 L r y2 A w y1 0 cd4 Z
path fill=none
M l t A w y1 3cd4 cd4 L r y2 A w y1 0 cd4

shape leftBrace
av adj1 8333
av adj2 50000
gd a2 pin 0 adj2 100000
gd q1 +- 100000 0 a2
gd q2 min q1 a2
gd q3 */ q2 1 2
gd maxAdj1 */ q3 h ss
gd a1 pin 0 adj1 maxAdj1
gd y1 */ ss a1 100000
gd y3 */ h a2 100000
gd y4 +- y3 y1 0
gd dx1 cos wd2 2700000
gd dy1 sin y1 2700000
gd il +- r 0 dx1
gd it +- y1 0 dy1
gd ib +- b dy1 y1
rect il it r ib
path stroke=0
M r b A wd2 y1 cd4 cd4 L hc y4 A wd2 y1 0 -5400000 A wd2 y1 cd4 -5400000 L hc y1 A wd2 y1 cd2 cd4 Z
path fill=none
M r b A wd2 y1 cd4 cd4 L hc y4 A wd2 y1 0 -5400000 A wd2 y1 cd4 -5400000 L hc y1 A wd2 y1 cd2 cd4

shape rightBrace
av adj1 8333
av adj2 50000
gd a2 pin 0 adj2 100000
gd q1 +- 100000 0 a2
gd q2 min q1 a2
gd q3 */ q2 1 2
gd maxAdj1 */ q3 h ss
gd a1 pin 0 adj1 maxAdj1
gd y1 */ ss a1 100000
gd y3 */ h a2 100000
gd y2 +- y3 0 y1
gd y4 +- b 0 y1
gd dx1 cos wd2 2700000
gd dy1 sin y1 2700000
gd ir +- l dx1 0
gd it +- y1 0 dy1
gd ib +- b dy1 y1
rect l it ir ib
path stroke=0
M l t A wd2 y1 3cd4 cd4 L hc y2 A wd2 y1 cd2 -5400000 A wd2 y1 3cd4 -5400000 L hc y4 A wd2 y1 0 cd4 Z
path fill=none
M l t A wd2 y1 3cd4 cd4 L hc y2 A wd2 y1 cd2 -5400000 A wd2 y1 3cd4 -5400000 L hc y4 A wd2 y1 0 cd4

shape bracketPair
av adj 16667
gd a pin 0 adj 50000
gd x1 */ ss a 100000
gd x2 +- r 0 x1
gd y2 +- b 0 x1
gd il */ x1 29289 100000
gd ir +- r 0 il
gd ib +- b 0 il
rect il il ir ib
path stroke=0
M l x1 A x1 x1 cd2 cd4 L x2 t A x1 x1 3cd4 cd4 L r y2 A x1 x1 0 cd4 L x1 b A x1 x1 cd4 cd4 Z
path fill=none
M x1 b A x1 x1 cd4 cd4 L l x1 A x1 x1 cd2 cd4 M x2 t A x1 x1 3cd4 cd4 L r y2 A x1 x1 0 cd4

shape bracePair
av adj 8333
gd a pin 0 adj 25000
gd x1 */ ss a 100000
gd x2 */ ss a 50000
gd x3 +- r 0 x2
gd x4 +- r 0 x1
gd y2 +- vc 0 x1
gd y3 +- vc x1 0
gd y4 +- b 0 x1
gd it */ x1 29289 100000
gd il +- x1 it 0
gd ir +- r 0 il
gd ib +- b 0 it
rect il il ir ib
path stroke=0
M x2 b A x1 x1 cd4 cd4 L x1 y3 A x1 x1 0 -5400000 A x1 x1 cd4 -5400000 L x1 x1 A x1 x1 cd2 cd4 L x3 t A x1 x1 3cd4 cd4 L x4 y2 A x1 x1 cd2 -5400000 A x1 x1 3cd4 -5400000 L x4 y4 A x1 x1 0 cd4 Z
path fill=none
M x2 b A x1 x1 cd4 cd4 L x1 y3 A x1 x1 0 -5400000 A x1 x1 cd4 -5400000 L x1 x1 A x1 x1 cd2 cd4 M x3 t A x1 x1 3cd4 cd4 L x4 y2 A x1 x1 cd2 -5400000 A x1 x1 3cd4 -5400000 L x4 y4 A x1 x1 0 cd4

# ---------------------------------------------------------------- connectors
shape straightConnector1
path fill=none
M l t L r b

shape bentConnector2
path fill=none
M l t L r t L r b

shape bentConnector3
av adj1 50000
gd x1 */ w adj1 100000
path fill=none
M l t L x1 t L x1 b L r b

shape bentConnector4
av adj1 50000
av adj2 50000
gd x1 */ w adj1 100000
gd x2 +/ x1 r 2
gd y2 */ h adj2 100000
gd y1 +/ t y2 2
path fill=none
M l t L x1 t L x1 y2 L r y2 L r b

shape bentConnector5
av adj1 50000
av adj2 50000
av adj3 50000
gd x1 */ w adj1 100000
gd x3 */ w adj3 100000
gd x2 +/ x1 x3 2
gd y2 */ h adj2 100000
gd y1 +/ t y2 2
gd y3 +/ b y2 2
path fill=none
M l t L x1 t L x1 y2 L x3 y2 L x3 b L r b

shape curvedConnector2
path fill=none
M l t C wd2 t r hd2 r b

shape curvedConnector3
av adj1 50000
gd x2 */ w adj1 100000
gd x1 +/ l x2 2
gd x3 +/ r x2 2
gd y3 */ h 3 4
path fill=none
M l t C x1 t x2 hd4 x2 vc C x2 y3 x3 b r b

shape curvedConnector4
av adj1 50000
av adj2 50000
gd x2 */ w adj1 100000
gd x1 +/ l x2 2
gd x3 +/ r x2 2
gd x4 +/ x2 x3 2
gd x5 +/ x3 r 2
gd y4 */ h adj2 100000
gd y1 +/ t y4 2
gd y2 +/ t y1 2
gd y3 +/ y1 y4 2
gd y5 +/ b y4 2
path fill=none
M l t C x1 t x2 y2 x2 y1 C x2 y3 x4 y4 x3 y4 C x5 y4 r y5 r b

shape curvedConnector5
av adj1 50000
av adj2 50000
av adj3 50000
gd x3 */ w adj1 100000
gd x6 */ w adj3 100000
gd x1 +/ x3 x6 2
gd x2 +/ l x3 2
gd x4 +/ x3 x1 2
gd x5 +/ x6 x1 2
gd x7 +/ x6 r 2
gd y4 */ h adj2 100000
gd y1 +/ t y4 2
gd y2 +/ t y1 2
gd y3 +/ y1 y4 2
gd y5 +/ b y4 2
gd y6 +/ y5 y4 2
gd y7 +/ y5 b 2
path fill=none
M l t C x2 t x3 y2 x3 y1 C x3 y3 x4 y4 x1 y4 C x5 y4 x6 y6 x6 y5 C x6 y7 x7 b r b
# ---------------------------------------------------------------- flow chart
shape flowChartProcess
path w=1 h=1
M 0 0 L 1 0 L 1 1 L 0 1 Z

shape flowChartDecision
gd ir */ w 3 4
gd ib */ h 3 4
rect wd4 hd4 ir ib
path w=2 h=2
M 0 1 L 1 0 L 2 1 L 1 2 Z

shape flowChartInputOutput
gd x3 */ w 2 5
gd x4 */ w 3 5
gd x5 */ w 4 5
gd x6 */ w 9 10
rect wd5 t x5 b
path w=5 h=5
M 0 5 L 1 0 L 5 0 L 4 5 Z

shape flowChartPredefinedProcess
gd x2 */ w 7 8
rect wd8 t x2 b
path stroke=0 w=1 h=1
M 0 0 L 1 0 L 1 1 L 0 1 Z
path fill=none w=8 h=8
M 1 0 L 1 8 M 7 0 L 7 8
path fill=none w=1 h=1
M 0 0 L 1 0 L 1 1 L 0 1 Z

shape flowChartInternalStorage
rect wd8 hd8 r b
path stroke=0 w=1 h=1
M 0 0 L 1 0 L 1 1 L 0 1 Z
path fill=none w=8 h=8
M 1 0 L 1 8 M 0 1 L 8 1
path fill=none w=1 h=1
M 0 0 L 1 0 L 1 1 L 0 1 Z

shape flowChartDocument
gd y1 */ h 17322 21600
gd y2 */ h 20172 21600
rect l t r y1
path w=21600 h=21600
M 0 0 L 21600 0 L 21600 17322 C 10800 17322 10800 23922 0 20172 Z

shape flowChartMultidocument
gd y2 */ h 3675 21600
gd y8 */ h 20782 21600
gd x3 */ w 9298 21600
gd x4 */ w 12286 21600
gd x5 */ w 18595 21600
rect l y2 x5 y8
path w=21600 h=21600
M 2972 1815 L 2972 0 L 21600 0 L 21600 14392 C 20800 14392 20000 14467 20000 14467 L 20000 1815 Z
path w=21600 h=21600
M 1532 3675 L 1532 1815 L 20000 1815 L 20000 16252 C 19298 16252 18595 16352 18595 16352 L 18595 3675 Z
path w=21600 h=21600
M 0 20782 C 9298 23542 9298 18022 18595 18022 L 18595 3675 L 0 3675 Z

shape flowChartTerminator
gd il */ w 1018 21600
gd ir */ w 20582 21600
gd it */ h 3163 21600
gd ib */ h 18437 21600
rect il it ir ib
path w=21600 h=21600
M 3475 0 L 18125 0 A 3475 10800 3cd4 cd2 L 3475 21600 A 3475 10800 cd4 cd2 Z

shape flowChartPreparation
gd x2 */ w 4 5
rect wd5 t x2 b
path w=10 h=10
M 0 5 L 2 0 L 8 0 L 10 5 L 8 10 L 2 10 Z

shape flowChartManualInput
gd y1 */ h 1 5
rect l y1 r b
path w=5 h=5
M 0 1 L 5 0 L 5 5 L 0 5 Z

shape flowChartManualOperation
gd x3 */ w 4 5
gd x4 */ w 9 10
rect wd5 t x3 b
path w=5 h=5
M 0 0 L 5 0 L 4 5 L 1 5 Z

shape flowChartConnector
like ellipse

shape flowChartPunchedCard
rect l hd5 r b
path w=5 h=5
M 0 1 L 1 0 L 5 0 L 5 5 L 0 5 Z

shape flowChartPunchedTape
gd y2 */ h 9 10
gd ib */ h 4 5
rect l hd5 r ib
path w=20 h=20
M 0 2 A 5 2 cd2 -10800000 A 5 2 cd2 cd2 L 20 18 A 5 2 0 -10800000 A 5 2 0 cd2 Z

shape flowChartSummingJunction
use ellipse
paths ellipse
path fill=none
M il it L ir ib M ir it L il ib

shape flowChartOr
use ellipse
paths ellipse
path fill=none
M hc t L hc b M l vc L r vc

shape flowChartCollate
gd ir */ w 3 4
gd ib */ h 3 4
rect wd4 hd4 ir ib
path w=2 h=2
M 0 0 L 2 0 L 1 1 L 2 2 L 0 2 L 1 1 Z

shape flowChartSort
gd ir */ w 3 4
gd ib */ h 3 4
rect wd4 hd4 ir ib
path stroke=0 w=2 h=2
M 0 1 L 1 0 L 2 1 L 1 2 Z
path fill=none w=2 h=2
M 0 1 L 2 1
path fill=none w=2 h=2
M 0 1 L 1 0 L 2 1 L 1 2 Z

shape flowChartExtract
gd x2 */ w 3 4
rect wd4 vc x2 b
path w=2 h=2
M 0 2 L 1 0 L 2 2 Z

shape flowChartMerge
gd x2 */ w 3 4
rect wd4 t x2 vc
path w=2 h=2
M 0 0 L 2 0 L 1 2 Z

shape flowChartOfflineStorage
gd x4 */ w 3 4
rect wd4 t x4 vc
path stroke=0 w=2 h=2
M 0 0 L 2 0 L 1 2 Z
path fill=none w=5 h=5
M 2 4 L 3 4
path fill=none w=2 h=2
M 0 0 L 2 0 L 1 2 Z

shape flowChartOnlineStorage
gd x2 */ w 5 6
rect wd6 t x2 b
path w=6 h=6
M 1 0 L 6 0 A 1 3 3cd4 -10800000 L 1 6 A 1 3 cd4 cd2 Z

shape flowChartMagneticTape
gd idx cos wd2 2700000
gd idy sin hd2 2700000
gd il +- hc 0 idx
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
gd ang1 at2 w h
rect il it ir ib
path
M hc b A wd2 hd2 cd4 cd4 A wd2 hd2 cd2 cd4 A wd2 hd2 3cd4 cd4 A wd2 hd2 0 ang1 L r ib L r b Z

shape flowChartMagneticDisk
gd y3 */ h 5 6
rect l hd3 r y3
path stroke=0 w=6 h=6
M 0 1 A 3 1 cd2 cd2 L 6 5 A 3 1 0 cd2 Z
path fill=none w=6 h=6
M 6 1 A 3 1 0 cd2
path fill=none w=6 h=6
M 0 1 A 3 1 cd2 cd2 L 6 5 A 3 1 0 cd2 Z

shape flowChartMagneticDrum
gd x2 */ w 2 3
rect wd6 t x2 b
path stroke=0 w=6 h=6
M 1 0 L 5 0 A 1 3 3cd4 cd2 L 1 6 A 1 3 cd4 cd2 Z
path fill=none w=6 h=6
M 5 6 A 1 3 cd4 cd2
path fill=none w=6 h=6
M 1 0 L 5 0 A 1 3 3cd4 cd2 L 1 6 A 1 3 cd4 cd2 Z

shape flowChartDisplay
gd x2 */ w 5 6
rect wd6 t x2 b
path w=6 h=6
M 0 3 L 1 0 L 5 0 A 1 3 3cd4 cd2 L 1 6 Z

shape flowChartDelay
gd idx cos wd2 2700000
gd idy sin hd2 2700000
gd ir +- hc idx 0
gd it +- vc 0 idy
gd ib +- vc idy 0
rect l it ir ib
path
M l t L hc t A wd2 hd2 3cd4 cd2 L l b Z

shape flowChartOffpageConnector
gd y1 */ h 4 5
rect l t r y1
path w=10 h=10
M 0 0 L 10 0 L 10 8 L 5 10 L 0 8 Z
shape actionButtonBlank
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
path stroke=0
M l t L r t L r b L l b Z
path fill=none
M l t L r t L r b L l b Z

shape actionButtonHome
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
gd d0p0 */ g13 0 320
gd d2p0 */ g13 20 320
gd d4p0 */ g13 40 320
gd d8p0 */ g13 80 320
gd d12p0 */ g13 120 320
gd d14p0 */ g13 140 320
gd d16p0 */ g13 160 320
gd d18p0 */ g13 180 320
gd d22p0 */ g13 220 320
gd d24p0 */ g13 240 320
gd d26p0 */ g13 260 320
gd d28p0 */ g13 280 320
gd d32p0 */ g13 320 320
gd X0p0 +- g11 d0p0 0
gd X4p0 +- g11 d4p0 0
gd X14p0 +- g11 d14p0 0
gd X16p0 +- g11 d16p0 0
gd X18p0 +- g11 d18p0 0
gd X22p0 +- g11 d22p0 0
gd X26p0 +- g11 d26p0 0
gd X28p0 +- g11 d28p0 0
gd X32p0 +- g11 d32p0 0
gd Y0p0 +- g9 d0p0 0
gd Y2p0 +- g9 d2p0 0
gd Y8p0 +- g9 d8p0 0
gd Y12p0 +- g9 d12p0 0
gd Y16p0 +- g9 d16p0 0
gd Y24p0 +- g9 d24p0 0
gd Y32p0 +- g9 d32p0 0
path stroke=0
M l t L r t L r b L l b Z
path stroke=0 fill=darkenLess
M X22p0 Y2p0 L X26p0 Y2p0 L X26p0 Y12p0 L X22p0 Y8p0 Z M X4p0 Y16p0 L X28p0 Y16p0 L X28p0 Y32p0 L X4p0 Y32p0 Z
path stroke=0 fill=darken
M X16p0 Y0p0 L X32p0 Y16p0 L X0p0 Y16p0 Z M X14p0 Y24p0 L X18p0 Y24p0 L X18p0 Y32p0 L X14p0 Y32p0 Z
path fill=none
M X22p0 Y2p0 L X26p0 Y2p0 L X26p0 Y12p0 L X22p0 Y8p0 Z M X4p0 Y16p0 L X28p0 Y16p0 L X28p0 Y32p0 L X4p0 Y32p0 Z
path fill=none
M X16p0 Y0p0 L X32p0 Y16p0 L X0p0 Y16p0 Z M X14p0 Y24p0 L X18p0 Y24p0 L X18p0 Y32p0 L X14p0 Y32p0 Z
path fill=none
M l t L r t L r b L l b Z

shape actionButtonHelp
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
gd d0p0 */ g13 0 320
gd d3p5 */ g13 35 320
gd d4p0 */ g13 40 320
gd d4p5 */ g13 45 320
gd d6p5 */ g13 65 320
gd d7p0 */ g13 70 320
gd d9p0 */ g13 90 320
gd d9p5 */ g13 95 320
gd d11p0 */ g13 110 320
gd d11p7 */ g13 117 320
gd d12p5 */ g13 125 320
gd d13p5 */ g13 135 320
gd d14p0 */ g13 140 320
gd d15p5 */ g13 155 320
gd d16p0 */ g13 160 320
gd d17p5 */ g13 175 320
gd d18p0 */ g13 180 320
gd d18p5 */ g13 185 320
gd d19p0 */ g13 190 320
gd d19p5 */ g13 195 320
gd d20p0 */ g13 200 320
gd d20p5 */ g13 205 320
gd d21p0 */ g13 210 320
gd d22p5 */ g13 225 320
gd d24p0 */ g13 240 320
gd d25p0 */ g13 250 320
gd d25p3 */ g13 253 320
gd X7p0 +- g11 d7p0 0
gd X11p0 +- g11 d11p0 0
gd X11p7 +- g11 d11p7 0
gd X13p5 +- g11 d13p5 0
gd X15p5 +- g11 d15p5 0
gd X16p0 +- g11 d16p0 0
gd X18p0 +- g11 d18p0 0
gd X18p5 +- g11 d18p5 0
gd X19p0 +- g11 d19p0 0
gd X19p5 +- g11 d19p5 0
gd X20p0 +- g11 d20p0 0
gd X20p5 +- g11 d20p5 0
gd X21p0 +- g11 d21p0 0
gd X22p5 +- g11 d22p5 0
gd X25p0 +- g11 d25p0 0
gd Y0p0 +- g9 d0p0 0
gd Y3p5 +- g9 d3p5 0
gd Y4p0 +- g9 d4p0 0
gd Y4p5 +- g9 d4p5 0
gd Y6p5 +- g9 d6p5 0
gd Y9p0 +- g9 d9p0 0
gd Y9p5 +- g9 d9p5 0
gd Y11p0 +- g9 d11p0 0
gd Y12p5 +- g9 d12p5 0
gd Y14p0 +- g9 d14p0 0
gd Y16p0 +- g9 d16p0 0
gd Y17p5 +- g9 d17p5 0
gd Y19p0 +- g9 d19p0 0
gd Y20p0 +- g9 d20p0 0
gd Y24p0 +- g9 d24p0 0
gd Y25p3 +- g9 d25p3 0
gd R3p5 val d3p5
path stroke=0
M l t L r t L r b L l b Z
path stroke=0 fill=darken
M X7p0 Y9p0 C X7p0 Y3p5 X11p0 Y0p0 X16p0 Y0p0 C X21p0 Y0p0 X25p0 Y4p0 X25p0 Y9p5 C X25p0 Y14p0 X22p5 Y16p0 X20p0 Y16p0 C X19p0 Y16p0 X18p5 Y17p5 X18p5 Y19p0 L X18p5 Y24p0 L X13p5 Y24p0 L X13p5 Y20p0 C X13p5 Y16p0 X15p5 Y12p5 X18p0 Y12p5 C X19p5 Y12p5 X20p5 Y11p0 X20p5 Y9p5 C X20p5 Y6p5 X18p5 Y4p5 X16p0 Y4p5 C X13p5 Y4p5 X11p7 Y6p5 X11p7 Y9p0 Z M X16p0 Y25p3 A R3p5 R3p5 3cd4 21600000 Z
path fill=none
M X7p0 Y9p0 C X7p0 Y3p5 X11p0 Y0p0 X16p0 Y0p0 C X21p0 Y0p0 X25p0 Y4p0 X25p0 Y9p5 C X25p0 Y14p0 X22p5 Y16p0 X20p0 Y16p0 C X19p0 Y16p0 X18p5 Y17p5 X18p5 Y19p0 L X18p5 Y24p0 L X13p5 Y24p0 L X13p5 Y20p0 C X13p5 Y16p0 X15p5 Y12p5 X18p0 Y12p5 C X19p5 Y12p5 X20p5 Y11p0 X20p5 Y9p5 C X20p5 Y6p5 X18p5 Y4p5 X16p0 Y4p5 C X13p5 Y4p5 X11p7 Y6p5 X11p7 Y9p0 Z M X16p0 Y25p3 A R3p5 R3p5 3cd4 21600000 Z
path fill=none
M l t L r t L r b L l b Z

shape actionButtonInformation
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
gd d0p0 */ g13 0 320
gd d1p4 */ g13 14 320
gd d2p8 */ g13 28 320
gd d10p0 */ g13 100 320
gd d12p0 */ g13 120 320
gd d13p3 */ g13 133 320
gd d16p0 */ g13 160 320
gd d19p0 */ g13 190 320
gd d22p0 */ g13 220 320
gd d26p0 */ g13 260 320
gd d28p0 */ g13 280 320
gd X10p0 +- g11 d10p0 0
gd X13p3 +- g11 d13p3 0
gd X16p0 +- g11 d16p0 0
gd X19p0 +- g11 d19p0 0
gd X22p0 +- g11 d22p0 0
gd Y0p0 +- g9 d0p0 0
gd Y1p4 +- g9 d1p4 0
gd Y10p0 +- g9 d10p0 0
gd Y12p0 +- g9 d12p0 0
gd Y26p0 +- g9 d26p0 0
gd Y28p0 +- g9 d28p0 0
gd R2p8 val d2p8
gd R16p0 val d16p0
path stroke=0
M l t L r t L r b L l b Z
path stroke=0 fill=darken
M X16p0 Y0p0 A R16p0 R16p0 3cd4 21600000 Z
path stroke=0 fill=lighten
M X16p0 Y1p4 A R2p8 R2p8 3cd4 21600000 Z M X10p0 Y10p0 L X19p0 Y10p0 L X19p0 Y26p0 L X22p0 Y26p0 L X22p0 Y28p0 L X10p0 Y28p0 L X10p0 Y26p0 L X13p3 Y26p0 L X13p3 Y12p0 L X10p0 Y12p0 Z
path fill=none
M X16p0 Y0p0 A R16p0 R16p0 3cd4 21600000 Z
path fill=none
M X16p0 Y1p4 A R2p8 R2p8 3cd4 21600000 Z M X10p0 Y10p0 L X19p0 Y10p0 L X19p0 Y26p0 L X22p0 Y26p0 L X22p0 Y28p0 L X10p0 Y28p0 L X10p0 Y26p0 L X13p3 Y26p0 L X13p3 Y12p0 L X10p0 Y12p0 Z
path fill=none
M l t L r t L r b L l b Z

shape actionButtonForwardNext
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
gd d0p0 */ g13 0 320
gd d16p0 */ g13 160 320
gd d32p0 */ g13 320 320
gd X0p0 +- g11 d0p0 0
gd X32p0 +- g11 d32p0 0
gd Y0p0 +- g9 d0p0 0
gd Y16p0 +- g9 d16p0 0
gd Y32p0 +- g9 d32p0 0
path stroke=0
M l t L r t L r b L l b Z
path stroke=0 fill=darken
M X32p0 Y16p0 L X0p0 Y0p0 L X0p0 Y32p0 Z
path fill=none
M X32p0 Y16p0 L X0p0 Y0p0 L X0p0 Y32p0 Z
path fill=none
M l t L r t L r b L l b Z

shape actionButtonBackPrevious
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
gd d0p0 */ g13 0 320
gd d16p0 */ g13 160 320
gd d32p0 */ g13 320 320
gd X0p0 +- g11 d0p0 0
gd X32p0 +- g11 d32p0 0
gd Y0p0 +- g9 d0p0 0
gd Y16p0 +- g9 d16p0 0
gd Y32p0 +- g9 d32p0 0
path stroke=0
M l t L r t L r b L l b Z
path stroke=0 fill=darken
M X0p0 Y16p0 L X32p0 Y0p0 L X32p0 Y32p0 Z
path fill=none
M X0p0 Y16p0 L X32p0 Y0p0 L X32p0 Y32p0 Z
path fill=none
M l t L r t L r b L l b Z

shape actionButtonEnd
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
gd d0p0 */ g13 0 320
gd d16p0 */ g13 160 320
gd d24p0 */ g13 240 320
gd d28p0 */ g13 280 320
gd d32p0 */ g13 320 320
gd X0p0 +- g11 d0p0 0
gd X24p0 +- g11 d24p0 0
gd X28p0 +- g11 d28p0 0
gd X32p0 +- g11 d32p0 0
gd Y0p0 +- g9 d0p0 0
gd Y16p0 +- g9 d16p0 0
gd Y32p0 +- g9 d32p0 0
path stroke=0
M l t L r t L r b L l b Z
path stroke=0 fill=darken
M X0p0 Y0p0 L X24p0 Y16p0 L X0p0 Y32p0 Z M X28p0 Y0p0 L X32p0 Y0p0 L X32p0 Y32p0 L X28p0 Y32p0 Z
path fill=none
M X0p0 Y0p0 L X24p0 Y16p0 L X0p0 Y32p0 Z M X28p0 Y0p0 L X32p0 Y0p0 L X32p0 Y32p0 L X28p0 Y32p0 Z
path fill=none
M l t L r t L r b L l b Z

shape actionButtonBeginning
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
gd d0p0 */ g13 0 320
gd d4p0 */ g13 40 320
gd d8p0 */ g13 80 320
gd d16p0 */ g13 160 320
gd d32p0 */ g13 320 320
gd X0p0 +- g11 d0p0 0
gd X4p0 +- g11 d4p0 0
gd X8p0 +- g11 d8p0 0
gd X32p0 +- g11 d32p0 0
gd Y0p0 +- g9 d0p0 0
gd Y16p0 +- g9 d16p0 0
gd Y32p0 +- g9 d32p0 0
path stroke=0
M l t L r t L r b L l b Z
path stroke=0 fill=darken
M X0p0 Y0p0 L X4p0 Y0p0 L X4p0 Y32p0 L X0p0 Y32p0 Z M X8p0 Y16p0 L X32p0 Y0p0 L X32p0 Y32p0 Z
path fill=none
M X0p0 Y0p0 L X4p0 Y0p0 L X4p0 Y32p0 L X0p0 Y32p0 Z M X8p0 Y16p0 L X32p0 Y0p0 L X32p0 Y32p0 Z
path fill=none
M l t L r t L r b L l b Z

shape actionButtonReturn
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
gd d0p0 */ g13 0 320
gd d6p0 */ g13 60 320
gd d8p0 */ g13 80 320
gd d9p0 */ g13 90 320
gd d11p0 */ g13 110 320
gd d13p0 */ g13 130 320
gd d16p0 */ g13 160 320
gd d17p0 */ g13 170 320
gd d19p0 */ g13 190 320
gd d20p0 */ g13 200 320
gd d21p0 */ g13 210 320
gd d22p0 */ g13 220 320
gd d23p0 */ g13 230 320
gd d24p0 */ g13 240 320
gd d28p0 */ g13 280 320
gd d32p0 */ g13 320 320
gd X0p0 +- g11 d0p0 0
gd X6p0 +- g11 d6p0 0
gd X8p0 +- g11 d8p0 0
gd X9p0 +- g11 d9p0 0
gd X11p0 +- g11 d11p0 0
gd X13p0 +- g11 d13p0 0
gd X16p0 +- g11 d16p0 0
gd X17p0 +- g11 d17p0 0
gd X19p0 +- g11 d19p0 0
gd X20p0 +- g11 d20p0 0
gd X24p0 +- g11 d24p0 0
gd X28p0 +- g11 d28p0 0
gd X32p0 +- g11 d32p0 0
gd Y0p0 +- g9 d0p0 0
gd Y8p0 +- g9 d8p0 0
gd Y21p0 +- g9 d21p0 0
gd Y22p0 +- g9 d22p0 0
gd Y23p0 +- g9 d23p0 0
gd Y24p0 +- g9 d24p0 0
gd Y28p0 +- g9 d28p0 0
gd Y32p0 +- g9 d32p0 0
path stroke=0
M l t L r t L r b L l b Z
path stroke=0 fill=darken
M X24p0 Y0p0 L X32p0 Y8p0 L X28p0 Y8p0 L X28p0 Y22p0 C X28p0 Y28p0 X24p0 Y32p0 X19p0 Y32p0 L X13p0 Y32p0 C X6p0 Y32p0 X0p0 Y28p0 X0p0 Y22p0 L X0p0 Y8p0 L X8p0 Y8p0 L X8p0 Y21p0 C X8p0 Y23p0 X9p0 Y24p0 X11p0 Y24p0 L X17p0 Y24p0 C X19p0 Y24p0 X20p0 Y23p0 X20p0 Y21p0 L X20p0 Y8p0 L X16p0 Y8p0 Z
path fill=none
M X24p0 Y0p0 L X32p0 Y8p0 L X28p0 Y8p0 L X28p0 Y22p0 C X28p0 Y28p0 X24p0 Y32p0 X19p0 Y32p0 L X13p0 Y32p0 C X6p0 Y32p0 X0p0 Y28p0 X0p0 Y22p0 L X0p0 Y8p0 L X8p0 Y8p0 L X8p0 Y21p0 C X8p0 Y23p0 X9p0 Y24p0 X11p0 Y24p0 L X17p0 Y24p0 C X19p0 Y24p0 X20p0 Y23p0 X20p0 Y21p0 L X20p0 Y8p0 L X16p0 Y8p0 Z
path fill=none
M l t L r t L r b L l b Z

shape actionButtonDocument
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
gd d0p0 */ g13 0 320
gd d4p0 */ g13 40 320
gd d8p0 */ g13 80 320
gd d20p0 */ g13 200 320
gd d28p0 */ g13 280 320
gd d32p0 */ g13 320 320
gd X4p0 +- g11 d4p0 0
gd X20p0 +- g11 d20p0 0
gd X28p0 +- g11 d28p0 0
gd Y0p0 +- g9 d0p0 0
gd Y8p0 +- g9 d8p0 0
gd Y32p0 +- g9 d32p0 0
path stroke=0
M l t L r t L r b L l b Z
path stroke=0 fill=darkenLess
M X4p0 Y0p0 L X20p0 Y0p0 L X28p0 Y8p0 L X28p0 Y32p0 L X4p0 Y32p0 Z
path stroke=0 fill=darken
M X20p0 Y0p0 L X20p0 Y8p0 L X28p0 Y8p0 Z
path fill=none
M X4p0 Y0p0 L X20p0 Y0p0 L X28p0 Y8p0 L X28p0 Y32p0 L X4p0 Y32p0 Z
path fill=none
M X20p0 Y0p0 L X20p0 Y8p0 L X28p0 Y8p0 Z
path fill=none
M l t L r t L r b L l b Z

shape actionButtonSound
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
gd d0p0 */ g13 0 320
gd d4p0 */ g13 40 320
gd d10p0 */ g13 100 320
gd d16p0 */ g13 160 320
gd d20p0 */ g13 200 320
gd d22p0 */ g13 220 320
gd d24p0 */ g13 240 320
gd d28p0 */ g13 280 320
gd d32p0 */ g13 320 320
gd X0p0 +- g11 d0p0 0
gd X10p0 +- g11 d10p0 0
gd X20p0 +- g11 d20p0 0
gd X24p0 +- g11 d24p0 0
gd X32p0 +- g11 d32p0 0
gd Y0p0 +- g9 d0p0 0
gd Y4p0 +- g9 d4p0 0
gd Y10p0 +- g9 d10p0 0
gd Y16p0 +- g9 d16p0 0
gd Y22p0 +- g9 d22p0 0
gd Y28p0 +- g9 d28p0 0
gd Y32p0 +- g9 d32p0 0
path stroke=0
M l t L r t L r b L l b Z
path stroke=0 fill=darken
M X0p0 Y10p0 L X10p0 Y10p0 L X20p0 Y0p0 L X20p0 Y32p0 L X10p0 Y22p0 L X0p0 Y22p0 Z
path fill=none
M X0p0 Y10p0 L X10p0 Y10p0 L X20p0 Y0p0 L X20p0 Y32p0 L X10p0 Y22p0 L X0p0 Y22p0 Z
path fill=none
M X24p0 Y10p0 L X32p0 Y4p0 M X24p0 Y16p0 L X32p0 Y16p0 M X24p0 Y22p0 L X32p0 Y28p0
path fill=none
M l t L r t L r b L l b Z

shape actionButtonMovie
gd dx2 */ ss 3 8
gd g9 +- vc 0 dx2
gd g10 +- vc dx2 0
gd g11 +- hc 0 dx2
gd g12 +- hc dx2 0
gd g13 */ ss 3 4
gd d0p0 */ g13 0 320
gd d2p3 */ g13 23 320
gd d2p5 */ g13 25 320
gd d2p8 */ g13 28 320
gd d3p2 */ g13 32 320
gd d3p4 */ g13 34 320
gd d8p0 */ g13 80 320
gd d8p6 */ g13 86 320
gd d9p4 */ g13 94 320
gd d9p8 */ g13 98 320
gd d11p1 */ g13 111 320
gd d13p2 */ g13 132 320
gd d13p4 */ g13 134 320
gd d14p3 */ g13 143 320
gd d19p9 */ g13 199 320
gd d21p8 */ g13 218 320
gd d23p2 */ g13 232 320
gd d24p4 */ g13 244 320
gd d25p2 */ g13 252 320
gd d29p4 */ g13 294 320
gd d30p6 */ g13 306 320
gd d32p0 */ g13 320 320
gd X0p0 +- g11 d0p0 0
gd X2p3 +- g11 d2p3 0
gd X2p5 +- g11 d2p5 0
gd X2p8 +- g11 d2p8 0
gd X3p2 +- g11 d3p2 0
gd X3p4 +- g11 d3p4 0
gd X24p4 +- g11 d24p4 0
gd X25p2 +- g11 d25p2 0
gd X29p4 +- g11 d29p4 0
gd X30p6 +- g11 d30p6 0
gd X32p0 +- g11 d32p0 0
gd Y8p0 +- g9 d8p0 0
gd Y8p6 +- g9 d8p6 0
gd Y9p4 +- g9 d9p4 0
gd Y9p8 +- g9 d9p8 0
gd Y11p1 +- g9 d11p1 0
gd Y13p2 +- g9 d13p2 0
gd Y13p4 +- g9 d13p4 0
gd Y14p3 +- g9 d14p3 0
gd Y19p9 +- g9 d19p9 0
gd Y21p8 +- g9 d21p8 0
gd Y23p2 +- g9 d23p2 0
path stroke=0
M l t L r t L r b L l b Z
path stroke=0 fill=darken
M X0p0 Y8p0 L X2p5 Y8p0 L X3p2 Y8p6 L X24p4 Y8p6 L X25p2 Y9p4 L X25p2 Y11p1 L X29p4 Y11p1 L X30p6 Y9p8 L X32p0 Y9p8 L X32p0 Y21p8 L X30p6 Y21p8 L X29p4 Y19p9 L X25p2 Y19p9 L X25p2 Y23p2 L X3p4 Y23p2 L X3p4 Y13p4 L X2p8 Y13p2 L X2p3 Y14p3 L X0p0 Y14p3 Z
path fill=none
M X0p0 Y8p0 L X2p5 Y8p0 L X3p2 Y8p6 L X24p4 Y8p6 L X25p2 Y9p4 L X25p2 Y11p1 L X29p4 Y11p1 L X30p6 Y9p8 L X32p0 Y9p8 L X32p0 Y21p8 L X30p6 Y21p8 L X29p4 Y19p9 L X25p2 Y19p9 L X25p2 Y23p2 L X3p4 Y23p2 L X3p4 Y13p4 L X2p8 Y13p2 L X2p3 Y14p3 L X0p0 Y14p3 Z
path fill=none
M l t L r t L r b L l b Z

# ---------------------------------------------------------------- mathematical signs, tabs, chart marks
shape mathPlus
av adj1 23520
gd a1 pin 0 adj1 73490
gd dx1 */ w 73490 200000
gd dy1 */ h 73490 200000
gd dx2 */ ss a1 200000
gd x1 +- hc 0 dx1
gd x2 +- hc 0 dx2
gd x3 +- hc dx2 0
gd x4 +- hc dx1 0
gd y1 +- vc 0 dy1
gd y2 +- vc 0 dx2
gd y3 +- vc dx2 0
gd y4 +- vc dy1 0
rect x1 y2 x4 y3
path
M x1 y2 L x2 y2 L x2 y1 L x3 y1 L x3 y2 L x4 y2 L x4 y3 L x3 y3 L x3 y4 L x2 y4 L x2 y3 L x1 y3 Z

shape mathMinus
av adj1 23520
gd a1 pin 0 adj1 100000
gd dy1 */ h a1 200000
gd dx1 */ w 73490 200000
gd y1 +- vc 0 dy1
gd y2 +- vc dy1 0
gd x1 +- hc 0 dx1
gd x2 +- hc dx1 0
rect x1 y1 x2 y2
path
M x1 y1 L x2 y1 L x2 y2 L x1 y2 Z

shape mathMultiply
av adj1 23520
gd a1 pin 0 adj1 51965
gd th */ ss a1 100000
gd a at2 w h
gd sa sin 1 a
gd ca cos 1 a
gd ta tan 1 a
gd dl mod w h 0
gd rw */ dl 51965 100000
gd lM +- dl 0 rw
gd xM */ ca lM 2
gd yM */ sa lM 2
gd dxAM */ sa th 2
gd dyAM */ ca th 2
gd xA +- xM 0 dxAM
gd yA +- yM dyAM 0
gd xB +- xM dxAM 0
gd yB +- yM 0 dyAM
gd xBC +- hc 0 xB
gd yBC */ xBC ta 1
gd yC +- yBC yB 0
gd xD +- r 0 xB
gd xE +- r 0 xA
gd yFE +- vc 0 yA
gd xFE */ yFE 1 ta
gd xF +- xE 0 xFE
gd xL +- xA xFE 0
gd yG +- b 0 yA
gd yH +- b 0 yB
gd yI +- b 0 yC
gd xC2 +- r 0 xL
gd yC3 +- b 0 yC
rect xA yB xE yH
path
M xA yA L xB yB L hc yC L xD yB L xE yA L xF vc L xE yG L xD yH L hc yI L xB yH L xA yG L xL vc Z

shape mathDivide
av adj1 23520
av adj2 5880
av adj3 11760
gd a1 pin 1000 adj1 36745
gd ma1 +- 73490 0 a1
gd ma3h */ ma1 1 4
gd ma3w */ 36745 w h
gd maxAdj3 min ma3h ma3w
gd a3 pin 1000 adj3 maxAdj3
gd m4a3 */ -4 a3 1
gd maxAdj2 +- 73490 m4a3 a1
gd a2 pin 0 adj2 maxAdj2
gd dy1 */ h a1 200000
gd yg */ h a2 100000
gd rad */ h a3 100000
gd dx1 */ w 73490 200000
gd y3 +- vc 0 dy1
gd y4 +- vc dy1 0
gd a +- yg rad 0
gd y2 +- y3 0 a
gd y1 +- y2 0 rad
gd y5 +- b 0 y1
gd x1 +- hc 0 dx1
gd x3 +- hc dx1 0
gd x2 +- hc 0 rad
rect x1 y3 x3 y4
path
M hc y1 A rad rad 3cd4 21600000 Z M hc y5 A rad rad cd4 21600000 Z M x1 y3 L x3 y3 L x3 y4 L x1 y4 Z

shape mathEqual
av adj1 23520
av adj2 11760
gd a1 pin 0 adj1 36745
gd 2a1 */ a1 2 1
gd mAdj2 +- 100000 0 2a1
gd a2 pin 0 adj2 mAdj2
gd dy1 */ h a1 100000
gd dy2 */ h a2 200000
gd dx1 */ w 73490 200000
gd y2 +- vc 0 dy2
gd y3 +- vc dy2 0
gd y1 +- y2 0 dy1
gd y4 +- y3 dy1 0
gd x1 +- hc 0 dx1
gd x2 +- hc dx1 0
rect x1 y1 x2 y4
path
M x1 y1 L x2 y1 L x2 y2 L x1 y2 Z M x1 y3 L x2 y3 L x2 y4 L x1 y4 Z

shape mathNotEqual
av adj1 23520
av adj2 6600000
av adj3 11760
gd a1 pin 0 adj1 50000
gd crAng pin 4200000 adj2 6600000
gd 2a1 */ a1 2 1
gd maxAdj3 +- 100000 0 2a1
gd a3 pin 0 adj3 maxAdj3
gd dy1 */ h a1 100000
gd dy2 */ h a3 200000
gd dx1 */ w 73490 200000
gd x1 +- hc 0 dx1
gd x8 +- hc dx1 0
gd y2 +- vc 0 dy2
gd y3 +- vc dy2 0
gd y1 +- y2 0 dy1
gd y4 +- y3 dy1 0
gd cadj2 +- crAng 0 cd4
gd xadj2 tan hd2 cadj2
gd len mod xadj2 hd2 0
gd bhw */ len dy1 hd2
gd bhw2 */ bhw 1 2
gd x7 +- hc xadj2 bhw2
gd dx67 */ xadj2 y1 hd2
gd x6 +- x7 0 dx67
gd dx57 */ xadj2 y2 hd2
gd x5 +- x7 0 dx57
gd dx47 */ xadj2 y3 hd2
gd x4 +- x7 0 dx47
gd dx37 */ xadj2 y4 hd2
gd x3 +- x7 0 dx37
gd dx27 */ xadj2 2 1
gd x2 +- x7 0 dx27
gd rx7 +- x7 bhw 0
gd rx6 +- x6 bhw 0
gd rx5 +- x5 bhw 0
gd rx4 +- x4 bhw 0
gd rx3 +- x3 bhw 0
gd rx2 +- x2 bhw 0
rect x1 y1 x8 y4
path
M x1 y1 L x6 y1 L x7 t L rx7 t L rx6 y1 L x8 y1 L x8 y2 L rx5 y2 L rx4 y3 L x8 y3 L x8 y4 L rx3 y4 L rx2 b L x2 b L x3 y4 L x1 y4 L x1 y3 L x4 y3 L x5 y2 L x1 y2 Z

shape cornerTabs
gd md mod w h 0
gd dx */ 1 md 20
gd y1 +- 0 b dx
gd x1 +- 0 r dx
rect dx dx x1 y1
path
M l t L dx t L l dx Z M l y1 L dx b L l b Z M x1 t L r t L r dx Z M r y1 L r b L x1 b Z

shape squareTabs
gd md mod w h 0
gd dx */ 1 md 20
gd y1 +- 0 b dx
gd x1 +- 0 r dx
rect dx dx x1 y1
path
M l t L dx t L dx dx L l dx Z M l y1 L dx y1 L dx b L l b Z M x1 t L r t L r dx L x1 dx Z M x1 y1 L r y1 L r b L x1 b Z

shape plaqueTabs
gd md mod w h 0
gd dx */ 1 md 20
gd y1 +- 0 b dx
gd x1 +- 0 r dx
rect dx dx x1 y1
path
M l t L dx t A dx dx 0 cd4 Z M l y1 A dx dx 3cd4 cd4 L l b Z M r t L r dx A dx dx cd4 cd4 Z M x1 b A dx dx cd2 cd4 L r b Z

shape chartX
path stroke=0 w=10 h=10
M 0 0 L 10 0 L 10 10 L 0 10 Z
path fill=none w=10 h=10
M 0 0 L 10 10 M 0 10 L 10 0

shape chartStar
path stroke=0 w=10 h=10
M 0 0 L 10 0 L 10 10 L 0 10 Z
path fill=none w=10 h=10
M 0 0 L 10 10 M 0 10 L 10 0 M 5 0 L 5 10

shape chartPlus
path stroke=0 w=10 h=10
M 0 0 L 10 0 L 10 10 L 0 10 Z
path fill=none w=10 h=10
M 5 0 L 5 10 M 0 5 L 10 5

shape funnel
gd d */ ss 1 20
gd rw2 +- wd2 0 d
gd rh2 +- hd4 0 d
gd t1 cos wd2 480000
gd t2 sin hd4 480000
gd da at2 t1 t2
gd 2da */ da 2 1
gd stAng1 +- cd2 0 da
gd swAng1 +- cd2 2da 0
gd swAng3 +- cd2 0 2da
gd rw3 */ wd2 1 4
gd rh3 */ hd4 1 4
gd ct1 cos hd4 stAng1
gd st1 sin wd2 stAng1
gd m1 mod ct1 st1 0
gd n1 */ wd2 hd4 m1
gd dx1 cos n1 stAng1
gd dy1 sin n1 stAng1
gd x1 +- hc dx1 0
gd y1 +- hd4 dy1 0
gd ct3 cos rh3 da
gd st3 sin rw3 da
gd m3 mod ct3 st3 0
gd n3 */ rw3 rh3 m3
gd dx3 cos n3 da
gd dy3 sin n3 da
gd x3 +- hc dx3 0
gd vc3 +- b 0 rh3
gd y2 +- vc3 dy3 0
gd x2 +- wd2 0 rw2
path
M x1 y1 A wd2 hd4 stAng1 swAng1 L x3 y2 A rw3 rh3 da swAng3 Z M x2 hd4 A rw2 rh2 cd2 -21600000 Z
)~";
}

} // namespace hostwindow
