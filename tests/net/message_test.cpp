#include "net/message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "tests/net/scripted_link.h"

namespace {

using qor::testing::Bytes;
using qor::testing::FrameOf;
using qor::testing::ScriptedLink;

// A framed link over a scripted transport.
struct Link {
  Link() {
    auto link = std::make_unique<ScriptedLink>();
    transport = link.get();
    message = std::make_unique<CMessage>(CMessage::kDirectKind, std::move(link));
  }
  // The payloads read, in order.
  std::vector<std::string> ReadAll() {
    std::vector<std::string> out;
    uint8_t buffer[20000];
    int length = 0;
    while (message->ReadMessage(buffer, sizeof buffer, &length) != 0)
      out.emplace_back(reinterpret_cast<const char*>(buffer), size_t(length));
    return out;
  }
  ScriptedLink* transport;
  std::unique_ptr<CMessage> message;
};

class MessageTest : public ::testing::Test, public Link {
 protected:
  qor::testing::FakeApp app;
};

TEST(FrameEncoding, IsByteExact) {
  const std::vector<uint8_t> frame = FrameOf("abc", 2, 256);
  std::string expected =
      "\x02\x02\x02"
      "00003 00294 00002 00256 00000 abc\x03\x03\x03";
  EXPECT_EQ(frame.size(), 39u);
  EXPECT_EQ(std::string(frame.begin(), frame.end()), expected);
  const std::vector<uint8_t> empty = FrameOf("", 7, 8);
  ASSERT_EQ(empty.size(), 36u);
  EXPECT_EQ(std::string(empty.begin() + 3, empty.begin() + 15), "00000 00000 ");
  // No frame for a payload past the limit or a type past its field.
  EXPECT_TRUE(qor::net::EncodeFrame(nullptr, qor::net::kMaxPayload + 1, 2, 1).empty());
  EXPECT_TRUE(FrameOf("x", 2, 100000).empty());
}

TEST_F(MessageTest, SequenceNumbersRunTwoToLastAndWrap) {
  const uint8_t byte = 'x';
  for (int i = 0; i < 14997; ++i) ASSERT_EQ(message->SendFramedMessage(&byte, 1, 9, 0, ""), 1);
  transport->sent.clear();
  ASSERT_EQ(message->SendFramedMessage(&byte, 1, 9, 0, ""), 1);
  ASSERT_EQ(message->SendFramedMessage(&byte, 1, 9, 0, ""), 1);
  ASSERT_EQ(transport->sent.size(), 2u);
  EXPECT_EQ(std::string(transport->sent[0].bytes.begin() + 15, transport->sent[0].bytes.begin() + 20),
            "14999");
  EXPECT_EQ(std::string(transport->sent[1].bytes.begin() + 15, transport->sent[1].bytes.begin() + 20),
            "00002");
}

TEST_F(MessageTest, RefusesWhatCannotBeSent) {
  std::vector<uint8_t> big(qor::net::kMaxPayload + 1, 'a');
  EXPECT_EQ(message->SendFramedMessage(big.data(), int(big.size()), 256, 0, ""), 0);
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "The message is too long to send.");
  EXPECT_TRUE(transport->sent.empty());
  big.resize(qor::net::kMaxPayload);
  EXPECT_EQ(message->SendFramedMessage(big.data(), int(big.size()), 256, 1, "Bob"), 1);
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(transport->sent[0].bytes.size(), qor::net::kMaxFrame);
  EXPECT_EQ(transport->sent[0].toTeam, 1);
  EXPECT_EQ(transport->sent[0].name, "Bob");
  transport->connected = false;
  EXPECT_EQ(message->SendFramedMessage(big.data(), 3, 256, 0, ""), 0);
  EXPECT_EQ(app.messages.back().text, "You are not connected!");
}

TEST_F(MessageTest, CutsFramesWhateverTheReadsSplit) {
  std::vector<uint8_t> stream = FrameOf("one", 2);
  const std::vector<uint8_t> two = FrameOf("two", 3);
  stream.insert(stream.end(), two.begin(), two.end());
  // Byte by byte: each frame is stored by the read that completes it, once.
  for (uint8_t b : stream) {
    transport->Arrive({b});
    message->Poll();
  }
  EXPECT_EQ(message->PendingCount(1), 2);
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"one", "two"}));
  // Two frames in one read.
  std::vector<uint8_t> both = FrameOf("a", 4);
  const std::vector<uint8_t> b = FrameOf("b", 5);
  both.insert(both.end(), b.begin(), b.end());
  transport->Arrive(both);
  EXPECT_EQ(message->PendingCount(0), 2);
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"a", "b"}));
}

// Damaged or extra bytes around frames: what the good frames after them give.
TEST_F(MessageTest, DropsDamagedFramesAlone) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> read;
  };
  auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  std::vector<uint8_t> badSum = FrameOf("abc", 11);
  badSum[13] = '5';
  std::vector<uint8_t> letters = FrameOf("abc", 12);
  letters[5] = 'x';
  std::vector<uint8_t> longLength = FrameOf("abc", 13);
  longLength[3] = '9';  // 90003 bytes announced
  std::vector<uint8_t> shortText = FrameOf("abcdef", 14);
  shortText[7] = '9';  // 9 bytes announced, 6 there
  const std::vector<uint8_t> endInPayload = FrameOf(std::string("ab\x03\x03\x03z"), 15);
  const Case cases[] = {
      {"extra markers", join({Bytes("\x02\x02"), FrameOf("x", 2), Bytes("\x03\x03")}), {"x"}},
      {"noise before a frame", join({Bytes("noise"), FrameOf("y", 3)}), {"y"}},
      {"bad checksum", join({badSum, FrameOf("ok", 4)}), {"ok"}},
      {"not digits", join({letters, FrameOf("ok", 5)}), {"ok"}},
      {"length past the frame", join({longLength, FrameOf("ok", 6)}), {"ok"}},
      {"length past the end marker", join({shortText, FrameOf("ok", 7)}), {"ok"}},
      {"end marker inside the payload", join({endInPayload, FrameOf("ok", 8)}), {"ok"}},
      {"a frame cut short before the next",
       join({Bytes("\x02\x02\x02"
                   "00009 0"),
             FrameOf("ok", 9)}),
       {"ok"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Link fresh;
    fresh.transport->Arrive(c.bytes);
    EXPECT_EQ(fresh.ReadAll(), c.read);
  }
}

TEST_F(MessageTest, DropsRepeatsOfDeliveredFrames) {
  transport->Arrive(FrameOf("first", 2));
  EXPECT_EQ(ReadAll(), std::vector<std::string>{"first"});
  transport->Arrive(FrameOf("first", 2));
  transport->Arrive(FrameOf("next", 3));
  transport->Arrive(FrameOf("next", 3));
  EXPECT_EQ(ReadAll(), std::vector<std::string>{"next"});
  EXPECT_EQ(message->DroppedFrames(), 2);
}

TEST_F(MessageTest, DeliversInSequenceOrderAcrossTheWrap) {
  // Reads up to 14998, then 14999, 2, 3 arrive out of order.
  transport->Arrive(FrameOf("m", 14997));
  EXPECT_EQ(ReadAll().size(), 1u);
  transport->Arrive(FrameOf("3", 3));
  transport->Arrive(FrameOf("2", 2));
  transport->Arrive(FrameOf("14999", 14999));
  transport->Arrive(FrameOf("14998", 14998));
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"14998", "14999", "2", "3"}));
}

TEST_F(MessageTest, SequenceWrapsManyTimes) {
  const uint8_t byte = 'q';
  auto sender = std::make_unique<ScriptedLink>();
  ScriptedLink* out = sender.get();
  CMessage peer(CMessage::kDirectKind, std::move(sender));
  int read = 0;
  uint8_t buffer[64];
  int length = 0;
  for (int i = 0; i < 3 * qor::net::kSequenceCount + 5; ++i) {
    ASSERT_EQ(peer.SendFramedMessage(&byte, 1, 10, 0, ""), 1);
    transport->Arrive(out->sent.back().bytes);
    out->sent.clear();
    if (message->ReadMessage(buffer, sizeof buffer, &length) == 10) ++read;
  }
  EXPECT_EQ(read, 3 * qor::net::kSequenceCount + 5);
  EXPECT_EQ(message->DroppedFrames(), 0);
}

TEST_F(MessageTest, KeepsEachSendersOrderApart) {
  // Two peers both number from 2: neither's frames are taken for repeats.
  transport->Arrive(FrameOf("a2", 2), 1);
  transport->Arrive(FrameOf("b2", 2), 2);
  transport->Arrive(FrameOf("b3", 3), 2);
  transport->Arrive(FrameOf("a3", 3), 1);
  uint8_t buffer[64];
  int length = 0;
  uint32_t sender = 0;
  std::vector<std::pair<uint32_t, std::string>> got;
  while (message->ReadMessage(buffer, sizeof buffer, &length, &sender))
    got.emplace_back(sender, std::string(reinterpret_cast<char*>(buffer), size_t(length)));
  const std::vector<std::pair<uint32_t, std::string>> expected = {{1, "a2"}, {2, "b2"}, {2, "b3"}, {1, "a3"}};
  EXPECT_EQ(got, expected);
}

TEST_F(MessageTest, TwentyWaitingMessagesHoldBackTheRestWithoutLosingThem) {
  for (int i = 0; i < 30; ++i) transport->Arrive(FrameOf(std::to_string(i), 2 + i));
  EXPECT_EQ(message->PendingCount(0), CMessage::kSlotCount);
  const std::vector<std::string> all = ReadAll();
  ASSERT_EQ(all.size(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(all[size_t(i)], std::to_string(i));
}

TEST_F(MessageTest, FullBufferDropsOnlyThePartialFrame) {
  // Fill the slots, then enough large frames to fill the buffer behind them.
  for (int i = 0; i < CMessage::kSlotCount; ++i) transport->Arrive(FrameOf("s", 2 + i));
  const std::string big(6000, 'B');
  for (int i = 0; i < 4; ++i) transport->Arrive(FrameOf(big, 22 + i));
  EXPECT_EQ(message->PendingCount(0), CMessage::kSlotCount);
  EXPECT_EQ(ReadAll().size(), size_t(CMessage::kSlotCount + 4));
  // A start marker followed by garbage that never ends: dropped, and the
  // frame after it still arrives.
  std::vector<uint8_t> garbage = Bytes("\x02\x02\x02");
  garbage.resize(20000, 'g');
  transport->Arrive(garbage);
  transport->Arrive(FrameOf("after", 26));
  EXPECT_EQ(ReadAll(), std::vector<std::string>{"after"});
}

TEST(FrameStreamGarbage, StalledStartMarkersGoInOneStepWhateverTheirPieces) {
  // Start markers that never begin a frame, in pieces of many sizes: each
  // time the buffer fills, what can never be a frame goes at once (not a
  // marker at a time), and a frame behind the garbage is still cut.
  const std::string unit("\x02\x02\x02X", 4);
  std::string garbage;
  while (garbage.size() < 1'000'000) garbage += unit;
  // A header that claims a frame too long to end before the buffer fills,
  // over and over.
  std::string headers;
  while (headers.size() < 200'000) headers += std::string("\x02\x02\x02") + "14963 00000 00002 00010 00000 ";
  for (const std::string* bytes : {&garbage, &headers}) {
    for (const size_t piece : {size_t(1), size_t(4), size_t(7), size_t(4096)}) {
      SCOPED_TRACE(piece);
      qor::net::FrameStream stream;
      qor::net::Frame frame;
      std::vector<std::string> cut;
      auto feed = [&](const std::vector<uint8_t>& all) {
        for (size_t at = 0; at < all.size();) {
          at += stream.Append(all.data() + at, std::min(piece, all.size() - at));
          while (stream.HasCompleteFrame()) {
            if (stream.Cut(frame)) cut.emplace_back(frame.payload.begin(), frame.payload.end());
          }
          stream.DropStalledPartial();
        }
      };
      feed(std::vector<uint8_t>(bytes->begin(), bytes->end()));
      // Each drop freed about a buffer's worth.
      EXPECT_LE(size_t(stream.Dropped()), 4 * bytes->size() / qor::net::kReceiveBufferSize + 4);
      feed(FrameOf("after", 2));
      EXPECT_EQ(cut, std::vector<std::string>{"after"});
    }
  }
}

// The checksum is the byte sum modulo 65536 for every length and start,
// also where the bytes' sum passes 16 bits many times over.
TEST(FrameEncoding, ChecksumIsTheByteSumModulo65536) {
  std::vector<uint8_t> bytes(qor::net::kMaxPayload + 8);
  for (uint8_t fill : {uint8_t{0xFF}, uint8_t{0x00}, uint8_t{0x80}}) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = fill == 0 ? uint8_t(i * 7 + 3) : fill;
    for (size_t length : {0u, 1u, 7u, 8u, 9u, 1023u, 1024u, 1025u, 8191u, 14963u}) {
      for (size_t start : {0u, 1u, 5u}) {
        unsigned sum = 0;
        for (size_t i = 0; i < length; ++i) sum += bytes[start + i];
        EXPECT_EQ(qor::net::PayloadChecksum(bytes.data() + start, length), uint16_t(sum))
            << "fill " << int(fill) << ", length " << length << ", start " << start;
      }
    }
  }
}

// Payloads holding the markers' bytes short of a marker arrive whole,
// however the reads split them.
TEST(FrameStreamCutting, PayloadsWithNearMarkersComeThroughWhole) {
  // (A payload may not end in an end marker's byte: the end would come early.)
  const std::string payloads[] = {std::string("\x03\x03x\x03y", 5), std::string("\x02\x02y\x02\x02z", 6),
                                  std::string("a\x03"
                                              "b\x03\x03"
                                              "c",
                                              6)};
  for (const std::string& payload : payloads) {
    const std::vector<uint8_t> frame = FrameOf(payload, 9);
    for (size_t piece : {size_t{1}, size_t{2}, frame.size()}) {
      qor::net::FrameStream stream;
      qor::net::Frame cut;
      int frames = 0;
      for (size_t at = 0; at < frame.size(); at += piece) {
        stream.Append(frame.data() + at, std::min(piece, frame.size() - at));
        while (stream.HasCompleteFrame()) frames += stream.Cut(cut) ? 1 : 0;
      }
      EXPECT_EQ(frames, 1) << "piece " << piece;
      EXPECT_EQ(std::string(cut.payload.begin(), cut.payload.end()), payload);
      EXPECT_EQ(stream.Dropped(), 0);
    }
  }
}

// The modem's text is seen across the pieces it comes in, and only whole.
TEST(FrameStreamCutting, SeesNoCarrierAcrossPieces) {
  struct Case {
    std::vector<std::string> pieces;
    bool seen;
  };
  const Case cases[] = {{{"NNO CAR", "RIER"}, true},  {{"N", "O CARRIER"}, true},
                        {{"xxNO CARRIE", "R"}, true}, {{"NO CARRIE", "X", "R"}, false},
                        {{"NO CARRIE"}, false},       {{"N", "N", "O CARRIER"}, true}};
  for (const Case& c : cases) {
    qor::net::FrameStream stream;
    for (const std::string& p : c.pieces) stream.Append(reinterpret_cast<const uint8_t*>(p.data()), p.size());
    EXPECT_EQ(stream.SawNoCarrier(), c.seen) << c.pieces.front() << "...";
  }
}

TEST_F(MessageTest, SeesNoCarrier) {
  transport->Arrive(Bytes("NO CARRIER"));
  message->Poll();
  EXPECT_TRUE(transport->m_carrierLost);
}

}  // namespace
