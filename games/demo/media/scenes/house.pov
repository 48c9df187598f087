// Greywell: inside the house, late afternoon, the fire burning.
//
// Nodes (Declare=Node=n, faces with Declare=View=1..6):
//   1 hearth  by the kitchen table, looking north at the fireplace
//   2 study   in the middle of the room, the desk behind (south)
// Zooms (Declare=View=n):
//   13 mantel  the mantel shelf: photograph, candlesticks, the hanging crank
//   14 desk    grandmother's desk: telephone, drawer, the torn note
//   15 drawer  the desk drawer pulled open: the lamp-oil flask
// Variants (Declare=Variant=n): bit 1 the crank taken, bit 2 the note
// taken, bit 4 the oil taken (only the zooms and faces that show them
// change).

#include "common.inc"
#include "props.inc"

#declare CrankTaken = (bitwise_and(Variant, 1) != 0);
#declare NoteTaken = (bitwise_and(Variant, 2) != 0);
#declare OilTaken = (bitwise_and(Variant, 4) != 0);
#declare DrawerOpen = (View = 15);
#include "yard.inc"

#declare NodeEye = array[3] {
  <0, 0, 0>,
  <-5.6, 1.65, 0.9>,                // 1 hearth
  <-6.3, 1.65, -1.0>                // 2 study
}

#if (View <= 6)
  FaceCamera(NodeEye[Node], View)
#elseif (View = 13)
  ShotCamera(<HearthX + 0.25, 1.42, 4.35>, <HearthX + 0.25, 1.27, 6.0>, 64, 1024 / 640)
#elseif (View = 14)
  ShotCamera(<DeskX + 0.05, 1.5, -1.95>, <DeskX, 0.62, -3.15>, 60, 1024 / 640)
#elseif (View = 15)
  ShotCamera(<DeskX + 0.02, 1.25, -2.35>, <DeskX, 0.6, -2.75>, 52, 1024 / 640)
#end

// The same late-afternoon sun and sky as the courtyard, seen through the
// windows; the fire and the sky light bounced round the room do the rest.
Light(<-700, 420, -380>, <1.45, 1.15, 0.82>)
FillLight(<-6.5, 2.6, 0.5>, <0.10, 0.09, 0.08>)
PaleSky()
