#pragma once
// How the FTP client makes its data connections.
//   Automatic: active mode first; when the server refuses it or does not
//              connect back, the transfer is repeated in passive mode, and
//              passive mode is kept for that server from then on.
//   Active:    the client listens and the server connects (PORT or EPRT).
//   Passive:   the server listens and the client connects (EPSV, or PASV
//              where EPSV is refused).

enum class FtpTransferMode { Automatic, Active, Passive };
