#pragma once
// Connecting before FTP work, with the log line that announces it.

#include "robots/LogSlots.h"

class ActivityLog;
class FtpClient;

// Connects and logs in when the client is not connected, or when the server
// ended the connection while it sat idle (an idle limit on the server), so
// that the work goes on instead of failing on a dead connection. `announce`
// is logged first; a 421 text of the server comes before it. After the
// login the log tells whether the connection is encrypted.
void ConnectWhenNeeded(FtpClient &client, ActivityLog &log, LogSlot announce);

