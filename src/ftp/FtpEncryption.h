#pragma once
// Whether the FTP client protects its connections with TLS (explicit FTP
// over TLS: AUTH TLS right after the greeting, then PBSZ 0 and PROT P so
// that the data connections are protected too).
//   IfAvailable: TLS when the server offers it; when it does not, the
//                client asks before anything secret is sent.
//   Required:    a server that does not offer TLS is left with QUIT.
//   None:        plain FTP.

enum class FtpEncryption { IfAvailable, Required, None };

#include "platform/Errors.h"

// The server refused AUTH TLS while encryption is required.
class EEncryptionRefused : public EFtpReplyError {
public:
    using EFtpReplyError::EFtpReplyError;
};

// The user declined to go on: with a server that does not offer encryption,
// or with a certificate that did not pass verification. Nothing secret was
// sent.
class EConnectionDeclined : public PembrookError {
public:
    using PembrookError::PembrookError;
};
