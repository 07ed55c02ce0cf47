#pragma once

#include <memory>
#include <string>

class CPieceArray;
class CQorDatabase;
class CQorGameMap;
class CSprite;

// What the unit's drawing files share.
namespace qor::unit_drawing {

// The application's marker pieces; null without them.
CPieceArray* MarkerPieces();
// A sprite on a named cell of the marker piece lists (frame = its position).
std::unique_ptr<CSprite> MarkerCellSprite(const std::string& name);
// A sprite on the first frame of a marker piece found by its own name.
std::unique_ptr<CSprite> MarkerPieceSprite(const std::string& name);
// The frame of a sheet of `frames` rotation frames for a heading: the
// heading plus 5 degrees, brought into 0 .. 6.28319, over the turn.
int HeadingFrame(float heading, int frames);
// The number of frames of the sprite's sheet.
int FrameCount(const CSprite& sprite);
float Clamp(float v, float low, float high);
// The scale of a marker attached to a unit of the vehicle: the vehicle
// picture's frame width x 0.006666667 x the marker scale, held within
// [low, high]; -1.0 without the vehicle picture.
float AttachedMarkerScale(CQorDatabase* db, int vehicleIndex, float markerScale, float low, float high);
// A capability's marker scaled to the unit's picture (0.5 .. 1.25) and
// placed at the map point; false when the database lacks its vehicles or
// pieces, or the map cannot place it.
bool PlaceAttachedMarker(CSprite& marker, int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x,
                         float y, float markerScale);

}  // namespace qor::unit_drawing
