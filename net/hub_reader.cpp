/*
 * Judges one packet from a remote player and tells the caller what to do with the connection.
 * While `id` is 0 only a hello is considered: it must pass the program and version check, then the
 * password guard, then the hub, and success sets `id`. From then on the kind byte picks the
 * branch, and whatever does not decode or is not a player's to send ends in Drop.
 */
#include "net/hub_reader.h"

#include <optional>

#include "net/hub_protocol.h"

namespace qor::net {

namespace {

HubReading Reading(HubReading::Verdict v, JoinResult refusal = JoinResult::Failed) { return {v, refusal}; }

}  // namespace

HubReading ReadPlayerPacket(SessionHub& hub, PasswordGuard& guesses, const std::shared_ptr<HubMember>& member,
                            const std::string& address, uint32_t& id, const std::vector<uint8_t>& p,
                            std::chrono::steady_clock::time_point now) {
  using V = HubReading::Verdict;
  if (p.empty()) return Reading(V::Drop);
  if (id == 0) {
    const std::optional<wire::Hello> hello = wire::DecodeHello(p.data(), p.size());
    if (!hello || hello->application != ApplicationId() || hello->version != wire::kProtocolVersion)
      return Reading(V::Drop);
    // An address that guessed wrong too often waits before it may try
    // again; meanwhile every try is refused unheard.
    if (!guesses.Allowed(address, now)) return Reading(V::Refused, JoinResult::WrongPassword);
    // Kept apart from `id`, which changes only after Joined, so a refused player still counts as
    // not introduced.
    uint32_t admitted = 0;
    const JoinResult r = hub.Admit(member, hello->instance, hello->name, hello->password, admitted);
    // Only a wrong password is reported as a failed guess; a refusal for another reason is not.
    if (r == JoinResult::WrongPassword) guesses.Failed(address, now);
    if (r != JoinResult::Joined) return Reading(V::Refused, r);
    guesses.Succeeded(address);
    id = admitted;
    return Reading(V::Admitted);
  }
  switch (wire::Kind(p[0])) {
    // A beat is its kind byte alone, so a longer one is out of the protocol.
    case wire::Kind::Beat: return Reading(p.size() == 1 ? V::Handled : V::Drop);
    case wire::Kind::JoinGroup: {
      const std::optional<int> group = wire::DecodeJoinGroup(p.data(), p.size());
      return Reading(group && hub.SetGroup(id, *group) ? V::Handled : V::Drop);
    }
    case wire::Kind::Send: {
      const std::optional<wire::SendRequest> s = wire::DecodeSend(p.data(), p.size());
      if (!s) return Reading(V::Drop);
      switch (hub.Route(id, s->message.data(), s->message.size(), s->toTeam, s->destination)) {
        case SessionHub::RouteResult::Sent: return Reading(V::Handled);
        case SessionHub::RouteResult::Busy: return Reading(V::Held);
        case SessionHub::RouteResult::Unknown: return Reading(V::Drop);
      }
      return Reading(V::Drop);
    }
    // A second hello lands here, as do the kinds that only a host sends.
    default: return Reading(V::Drop);
  }
}

}  // namespace qor::net
