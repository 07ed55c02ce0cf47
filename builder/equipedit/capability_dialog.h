#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

class CPieceArray;

namespace qor {

// The names the piece buttons of the capability dialogs offer: the single
// pieces of the list in list order (piece lists left out); empty without a
// list.
std::vector<std::string> SinglePieceNames(const CPieceArray* pieces);
// The names held inside the piece lists, lists in list order, and no single
// pieces (the Observer's laser spot).
std::vector<std::string> PieceListCellNames(const CPieceArray* pieces);
// The names of the application's vehicle sounds, in list order.
std::vector<std::string> VehicleSoundNames();

// A flat capability dialog with the piece and sound buttons several of them
// have. The caller sets the piece list before running it; the names are
// gathered when the dialog opens.
class CapabilityDialog : public DialogController {
 public:
  const CPieceArray* m_pieces = nullptr;
  const std::vector<std::string>& PieceNames() const { return m_pieceNames; }

 protected:
  void OnInitDialog() override;
  // Which names the piece buttons offer.
  virtual std::vector<std::string> GatherPieceNames() const { return SinglePieceNames(m_pieces); }
  // A piece button: reads the controls (stops when a check fails), offers
  // the piece names and puts the chosen one into `member`.
  void ChoosePiece(std::string& member);
  // The sound button: the same over the vehicle sounds; nothing when there
  // are none.
  void ChooseSound(std::string& member);

 private:
  std::vector<std::string> m_pieceNames;
};

// Exchange helpers for fields the records keep as ints.
void AnyInt(DataExchange& dx, int id, int& value);
void AnyFloat(DataExchange& dx, int id, float& value);

}  // namespace qor
