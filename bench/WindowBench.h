#pragma once
// The real main window against a server, driven by clicks as a user drives
// it, with the steps the benchmark times. Each step checks its outcome (page
// shown, entries listed, nothing reported) and throws BenchError otherwise.
// A server's certificate that does not pass verification (the self-signed
// one of a test server over TLS) is trusted when the window asks, as a user
// trusts it on first meeting it; settings.ini then remembers it.

#include "robots/ListingFetch.h"
#include "support/WindowFixture.h"

class PyFtpd;

class WindowBench {
public:
    // The window with page 1 filled in and its Next pressed: page 2 shows.
    WindowBench(const QString &host, quint16 port, const QString &user, const QString &password);
    explicit WindowBench(const PyFtpd &server);

    MainWindowProbe &Form() { return window_.form(); }

    // The transfer mode and the encryption, chosen in the Connection menu.
    void ChooseTransferMode(FtpTransferMode mode);
    void ChooseEncryption(FtpEncryption encryption);
    // On page 2: choose the mode and whether to upload.
    void Choose(ListingMode mode, bool upload);
    // Page 2's Next from a closed connection until the check list is filled
    // (page 3 shows); the timer's tick to page 4 is then fired at once.
    // Returns the milliseconds of the click.
    double List(int expectedEntries);
    // Page 4's Select all, and the view repainted.
    double ClickSelectAll(bool expectTicked);
    // Page 4's Next: robots.txt built, saved and (when chosen) uploaded.
    double Publish();
    // Page 4 back to page 2.
    void Back();
    // Page 5 to page 1, then page 1's Next: page 2 in its first state.
    void StartOver();
    // Page 2 back to page 1, the other server's data typed in, page 1's Next.
    void SwitchTo(const PyFtpd &server);

private:
    void Require(bool condition, const QString &what);
    static void Settle();

    WindowFixture window_;
};
