// Greywell: the courtyard, late afternoon.
//
// A walled yard of cobbles. The gatehouse is in the south wall, the old
// house fills the west side (its door faces east), the lamp tower stands in
// the north-east corner with its door facing west, and the well with its
// little slate roof is in the middle. Beyond the walls: fields, a few trees
// and, to the north, the sea.
//
// Nodes (Declare=Node=n, faces with Declare=View=1..6):
//   1 gate   just inside the gatehouse, looking north into the yard
//   2 well   at the well's south side, under the edge of its roof
// Zooms (Declare=View=n):
//   11 winch  the axle's east end and its empty crank socket
//   12 shaft  looking down the well at the bucket in the water
// Cutscene shots: View=21 (the intro's walk up the lane), View=22 (the
// ending's rise to the lit lamp), both driven by Declare=Time=0..1;
// View=23 the menu's picture (with Variant=2).
// Variants (Declare=Variant=n): 0 as found; 1 the crank fitted and the
// bucket drawn up; 2 the same with the tower lamp lit (at night in the
// films and the menu's picture).

#include "common.inc"
#include "props.inc"

#ifndef (Time) #declare Time = 0; #end

// The films and the menu's picture show the night itself; the faces of
// variant 2 keep the day's light (the engine tints them for the night) and
// only gain the burning lamp.
#declare Night = (Variant = 2 & View > 20);
#declare CrankOn = (Variant >= 1);
#declare BucketUp = (Variant >= 1);
#declare LampLit = (Variant = 2);
#include "yard.inc"

#declare NodeEye = array[3] {
  <0, 0, 0>,
  <-0.4, 1.65, -5.6>,               // 1 gate
  <0, 1.65, -0.1>                   // 2 well
}

// ---------------------------------------------------------------- camera

#if (View <= 6)
  FaceCamera(NodeEye[Node], View)
#elseif (View = 11)
  // Zoom "winch": the socket at the axle's east end, seen from the south-east.
  ShotCamera(WellAt + <1.9, 2.05, -1.35>, WellAt + <0.75, 1.62, 0>, 50, 1024 / 640)
#elseif (View = 12)
  // Zoom "shaft": down the well from just above the rim.
  ShotCamera(WellAt + <0.05, 1.55, -0.45>, WellAt + <0, -2.5, 0.15>, 46, 1024 / 640)
#elseif (View = 21)
  // Intro: walking up the lane and through the gate, ending where the
  // gate node stands, looking north into the yard.
  #declare T = Time * Time * (3 - 2 * Time);
  #declare From = <0.6 * (1 - T) - 0.4 * T, 1.65 + 0.025 * sin(Time * 44) * (1 - T), -32 + 26.4 * T>;
  ShotCamera(From, From + <-0.3 * (1 - T), 0.5 * (1 - T), 10>, 62, 16 / 9)
#elseif (View = 22)
  // Ending: from beside the well, rising and turning to the burning lamp.
  #declare T = Time * Time * (3 - 2 * Time);
  #declare From = <-1.5 + 1.0 * T, 1.7 + 6.5 * T, -3.5 - 6.5 * T>;
  ShotCamera(From, <7 * T, 2 + 11.5 * T, 2 + T>, 62, 16 / 9)
#elseif (View = 23)
  // The menu's picture: Greywell from the lane at nightfall.
  ShotCamera(<1.5, 1.5, -24>, <3.6, 7.6, 0>, 62, 4 / 3)
#end

// ---------------------------------------------------------------- light

#if (Night)
  // Night: a cold moon low in the south-west and a faint sky fill.
  Light(<-300, 260, -500>, <0.35, 0.42, 0.6>)
  FillLight(<0, 500, 0>, <0.08, 0.1, 0.16>)
#else
  // Late-afternoon sun from the west-south-west, warm, with blue sky fill
  // from above and a little bounce from the ground.
  Light(<-700, 420, -380>, <1.45, 1.15, 0.82>)
  FillLight(<200, 600, 300>, <0.22, 0.27, 0.36>)
  FillLight(<0, -50, 0>, <0.05, 0.045, 0.04>)
#end
// The night sky only in the ending's film; the faces keep the pale sky
// that the engine's own sky effect is multiplied into.
#if (Night)
  NightSky()
#else
  PaleSky()
#end
