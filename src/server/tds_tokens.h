#pragma once
// The tokens of the reply stream the endpoint writes: DONE and its kin, ERROR and INFO,
// ENVCHANGE. The result-set tokens are written by the result encoder.
#include <cstdint>
#include <string>

#include "server/tds_wire.h"

namespace server {

namespace token {
constexpr uint8_t kColMetadata = 0x81, kError = 0xAA, kInfo = 0xAB, kReturnValue = 0xAC, kLoginAck = 0xAD,
                  kFeatureExtAck = 0xAE, kRow = 0xD1, kEnvChange = 0xE3, kReturnStatus = 0x79, kDone = 0xFD,
                  kDoneProc = 0xFE, kDoneInProc = 0xFF;
}  // namespace token

namespace done {
constexpr uint16_t kFinal = 0x00, kMore = 0x01, kError = 0x02, kCount = 0x10, kAttention = 0x20;
}  // namespace done

// Command codes of DONE tokens.
namespace command {
constexpr uint16_t kNone = 0, kSelect = 0xC1, kInsert = 0xC3, kDelete = 0xC4, kUpdate = 0xC5, kExecute = 0xE0;
}  // namespace command

inline void doneToken(Writer& w, uint8_t kind, uint16_t status, uint16_t cmd, uint64_t count) {
  w.u8(kind);
  w.u16(status);
  w.u16(cmd);
  w.u64(count);
}

// ERROR (severity 11 and up) or INFO; the server name is the endpoint's.
inline void messageToken(Writer& w, uint8_t kind, int number, uint8_t state, uint8_t severity, const std::string& text,
                         const std::string& procedure = {}) {
  w.u8(kind);
  size_t at = w.reserveLength();
  w.u32(static_cast<uint32_t>(number));
  w.u8(state);
  w.u8(severity);
  w.usVarChar(text.size() > 4000 ? text.substr(0, 4000) : text);
  w.bVarChar("VELQUIST");
  w.bVarChar(procedure);
  w.u32(1);
  w.fillLength(at);
}

inline void envChange(Writer& w, uint8_t kind, const std::string& newValue, const std::string& oldValue) {
  w.u8(token::kEnvChange);
  size_t at = w.reserveLength();
  w.u8(kind);
  w.bVarChar(newValue);
  w.bVarChar(oldValue);
  w.fillLength(at);
}

}  // namespace server
