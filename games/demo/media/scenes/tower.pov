// Greywell: inside the tower, the storm breaking.
//
// Nodes (Declare=Node=n, faces with Declare=View=1..6):
//   1 stair   the ground floor, at the foot of the winding stair
//   2 belfry  the lamp room at the top, by the north arch, the lamp behind
// Zooms (Declare=View=n):
//   16 view   through the north arch: the sea under the storm
// Variants (Declare=Variant=n): bit 1 the lantern taken from its hook.

#include "common.inc"
#include "props.inc"

#declare LanternTaken = (bitwise_and(Variant, 1) != 0);
#declare Rain = 1;
#include "yard.inc"

#declare NodeEye = array[3] {
  <0, 0, 0>,
  <7.05, 1.65, 2.85>,               // 1 stair
  <7.0, BelfryFloor + 1.7, 3.95>    // 2 belfry
}

#if (View <= 6)
  FaceCamera(NodeEye[Node], View)
#elseif (View = 16)
  ShotCamera(<7.0, BelfryFloor + 1.8, 3.9>, <6.5, BelfryFloor - 4, 30>, 62, 1024 / 640)
#end

// The north arch is one hot spot ("the view"); an invisible card fills it
// in the hot-spot map only.
#if (Mode = 2)
  SetId(44)
  box { <TowerMin.x + 0.8, BelfryFloor + 0.9, TowerMax.z - 0.2>, <TowerMax.x - 0.8, BelfryFloor + 2.5, TowerMax.z - 0.19> Mat(texture { pigment { rgb 1 } }) }
  SetId(0)
#end

// Storm light: no sun, a grey sky all round, a dim lamp-coloured fill
// inside the tower so its stair is not lost in the dark.
FillLight(<-200, 300, 500>, <0.40, 0.43, 0.50>)
FillLight(<200, 250, -400>, <0.22, 0.24, 0.28>)
Light(<TowerCentre.x - 0.6, 2.6, TowerCentre.z - 0.5>, <0.10, 0.085, 0.06>)
StormSky()
