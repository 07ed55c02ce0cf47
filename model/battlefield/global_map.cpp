/*
 * Translates between local and global object numbers by searching a list of records, each holding
 * both. FindByGlobal and FindByLocal share one matching rule and take the first record that fits,
 * so list order matters when wildcards overlap. AddIdentity fills the list, and RebindGlobal and
 * CloseGlobalGap then change only the global half of its records.
 */
#include "model/battlefield/global_map.h"

QOR_IMPLEMENT_SERIAL(CGlobalIndex, CObject, 1)
QOR_IMPLEMENT_SERIAL(CGlobalMap, CObject, 1)

namespace {

bool Matches(int recIndex, int recSub, int recOwner, int index, int sub, int owner) {
  if (recIndex != index || recOwner != owner) return false;
  return sub < 0 || recSub < 0 || owner == 0 || recSub == sub;
}

}  // namespace

void qor::SerializeSixShorts(CArchive& ar, const std::array<int*, 6>& values) {
  for (int* v : values) ar.Short(*v);
}

void CGlobalIndex::Serialize(CArchive& ar) {
  qor::SerializeSixShorts(
      ar, {&m_localIndex, &m_localSub, &m_localOwner, &m_globalIndex, &m_globalSub, &m_globalOwner});
}

CGlobalMap::~CGlobalMap() = default;

void CGlobalMap::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CGlobalMap");
  SerializeItems(ar);
}

CGlobalIndex* CGlobalMap::FindByGlobal(int index, int sub, int owner) const {
  for (const auto& r : *this) {
    if (r && Matches(r->m_globalIndex, r->m_globalSub, r->m_globalOwner, index, sub, owner)) return r.get();
  }
  return nullptr;
}

CGlobalIndex* CGlobalMap::FindByLocal(int index, int sub, int owner) const {
  for (const auto& r : *this) {
    if (r && Matches(r->m_localIndex, r->m_localSub, r->m_localOwner, index, sub, owner)) return r.get();
  }
  return nullptr;
}

void CGlobalMap::AddIdentity(int count, int localSub, int localOwner, int globalSub, int globalOwner) {
  for (int i = 0; i < count; ++i) {
    auto r = std::make_unique<CGlobalIndex>();
    r->m_localIndex = i;
    r->m_localSub = localSub;
    r->m_localOwner = localOwner;
    r->m_globalIndex = i;
    r->m_globalSub = globalSub;
    r->m_globalOwner = globalOwner;
    Add(std::move(r));
  }
}

void CGlobalMap::RebindGlobal(int count, int sub, int owner, int newSub, int newOwner, int byGlobal) {
  for (int i = 0; i < count; ++i) {
    CGlobalIndex* r = byGlobal != 0 ? FindByGlobal(i, sub, owner) : FindByLocal(i, sub, owner);
    // A number without a record is passed over; none is added.
    if (r == nullptr) continue;
    // The index stays i, so a record rewritten here cannot be found again for a later, higher i.
    r->m_globalIndex = i;
    r->m_globalSub = newSub;
    r->m_globalOwner = newOwner;
  }
}

void CGlobalMap::CloseGlobalGap(int index, int sub, int owner) {
  for (const auto& r : *this) {
    if (!r || r->m_globalOwner != owner || r->m_globalIndex < index) continue;
    // Closing 3 turns 4 into 3 and 5 into 4, while 2 stays. Unlike in Matches, a record's unset
    // sub is a wildcard here but a negative `sub` argument is not.
    if (owner == 0 || r->m_globalSub == sub || r->m_globalSub == qor::kNotSet) --r->m_globalIndex;
  }
}
