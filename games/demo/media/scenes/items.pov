// Greywell: the inventory icons, one object per render on a transparent
// background (render with +UA), seen from above and in front, lit by a
// warm key light and a cool fill. Declare=View=n picks the item:
//   1 journal   2 note_a (left half)   3 note_b (right half)   4 letter
//   5 crank     6 key                  7 lantern (empty)       8 oil
//   9 lantern_full                     10 lantern_lit

#include "common.inc"
#include "props.inc"

camera {
  perspective
  location <0, 0.55, -0.75>
  look_at <0, 0.02, 0>
  right x up y angle 30
}
light_source { <-2, 4, -3> color rgb <0.95, 0.88, 0.78> }
light_source { <3, 2, -1> color rgb <0.3, 0.34, 0.42> shadowless }
light_source { <0, 1, 3> color rgb <0.3, 0.3, 0.3> shadowless }
background { rgbt 1 }

// Handwriting: faint ink lines on the paper.
#declare T_Written = texture {
  T_Paper
}
texture {
  pigment {
    gradient z
    color_map { [0 rgbt 1] [0.55 rgbt 1] [0.6 rgbt <0.15, 0.12, 0.2, 0.3>] [0.7 rgbt 1] [1 rgbt 1] }
    scale 0.035
    warp { turbulence <0.05, 0, 0.02> }
  }
}

// A sheet torn down the middle: Side -1 the left half, 1 the right half.
#macro TornHalf(Side)
  #local R = seed(Side > 0 ? 3 : 9);
  prism {
    linear_spline 0, 0.004, 12,
    <0, -0.15>, <-0.2 * Side, -0.15>, <-0.2 * Side, 0.15>, <0, 0.15>,
    <0.012 * Side, 0.1>, <-0.01 * Side, 0.06>, <0.015 * Side, 0.02>, <-0.008 * Side, -0.02>,
    <0.01 * Side, -0.06>, <-0.012 * Side, -0.1>, <0.008 * Side, -0.13>, <0, -0.15>
    texture { T_Written }
  }
#end

#switch (View)
  #case (1)
    // The journal: a leather-bound notebook with a ribbon.
    union {
      object {
        RoundBox(<-0.17, 0, -0.22>, <0.17, 0.05, 0.22>, 0.008)
        texture { pigment { rgb <0.32, 0.14, 0.07> } normal { bumps 0.3 scale 0.01 } finish { specular 0.25 roughness 0.03 } }
      }
      box { <-0.16, 0.008, -0.215>, <0.172, 0.043, 0.215> texture { T_Paper } }
      box { <-0.02, 0.049, -0.25>, <0.01, 0.052, 0.22> texture { T_Cloth } }
      rotate y * 20
    }
    #break
  #case (2)
    object { TornHalf(-1) rotate y * 8 translate x * 0.08 }
    #break
  #case (3)
    object { TornHalf(1) rotate y * -8 translate x * -0.08 }
    #break
  #case (4)
    // The whole letter, mended, folded once.
    union {
      object { TornHalf(-1) translate x * 0.1 }
      object { TornHalf(1) translate x * 0.1 rotate z * -12 translate <0.1, 0.004, 0> }
      rotate y * 10
    }
    #break
  #case (5)
    object { Crank() translate <-0.15, 0, -0.19> rotate y * 40 scale 0.85 }
    #break
  #case (6)
    // The tower key: a long iron key with a ring bow and a toothed bit.
    union {
      torus { 0.05, 0.012 }
      cylinder { <0.05, 0, 0>, <0.3, 0, 0>, 0.012 }
      box { <0.24, -0.006, 0>, <0.29, 0.006, 0.06> }
      box { <0.255, -0.007, 0.04>, <0.265, 0.007, 0.065> }
      texture { pigment { rgb <0.32, 0.3, 0.28> } normal { granite 0.2 scale 0.01 } finish { specular 0.5 roughness 0.03 metallic } }
      translate <-0.15, 0.02, 0>
      scale 1.5
      rotate y * -25
    }
    #break
  #case (7)
    object { Lantern(0) scale 1.0 rotate x * -20 translate y * -0.14 }
    #break
  #case (8)
    // The flask of lamp oil.
    union {
      cylinder { <0, 0, 0>, <0, 0.18, 0>, 0.06 texture { pigment { rgb <0.45, 0.1, 0.08> } finish { specular 0.5 roughness 0.02 } } }
      cylinder { <0, 0.06, 0>, <0, 0.13, 0>, 0.0605 texture { T_Paper } }
      cone { <0, 0.18, 0>, 0.06, <0, 0.22, 0>, 0.02 texture { pigment { rgb <0.45, 0.1, 0.08> } } }
      cylinder { <0, 0.22, 0>, <0, 0.25, 0>, 0.016 texture { T_Brass } }
      rotate x * -25 translate <0, -0.1, 0>
      scale 1.6
    }
    #break
  #case (9)
    object { Lantern(1) scale 1.0 rotate x * -20 translate y * -0.14 }
    #break
  #case (10)
    object { Lantern(2) scale 1.0 rotate x * -20 translate y * -0.14 }
    light_source { <0, 0.0, 0> color rgb <0.8, 0.5, 0.2> }
    #break
#end
