#pragma once

#include <memory>

class CDamageArray;
class CSprite;

namespace qor {

// A new marker on the same sheet with the source's scale, frame and place;
// null for no source. A sheet the source owns goes with the source, so the
// copy gets none rather than share it.
std::unique_ptr<CSprite> CloneSprite(const CSprite* source);

// The damage records of `source` in place of those of `target`, each made
// afresh from its stored record, with the names.
void CopyDamageList(const CDamageArray& source, CDamageArray& target);

}  // namespace qor
