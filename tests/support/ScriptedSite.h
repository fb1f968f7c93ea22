#pragma once
// A client logged in to a scripted server, with what listing and publishing
// in a site folder work on: the check list, the folders opened below the
// site folder, the log, robots.txt and the random numbers, in a fresh
// working directory.

#include "ftp/FtpClient.h"
#include "robots/ActivityLog.h"
#include "robots/CheckListModel.h"
#include "robots/FolderSelection.h"
#include "robots/ListingFetch.h"
#include "robots/Publisher.h"
#include "robots/RandomNumbers.h"
#include "robots/RobotsTxtMerge.h"
#include "support/Fixtures.h"
#include "support/FtpClientSetup.h"
#include "support/FtpSteps.h"
#include "support/ScriptedFtpServer.h"

struct ScriptedSite {
    static inline const QByteArray User = "anna";
    static inline const QByteArray Password = "secret";

    // `script` starts with the login; `folder` is the site folder.
    explicit ScriptedSite(const QList<FtpScript::Step> &script, const QByteArray &folder = {}) : server(script)
    {
        SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password));
        log.Messages = BuiltInLogMessages();
        site.path = folder;
        random.Seed(7);
    }
    // Next on page 2.
    ServerDirectory Fetch(ListingMode mode = ListingMode::FilesAndDirs)
    {
        directory = FetchListing(client, log, mode, checkList, site);
        folders.Reset();
        return directory;
    }
    // What a double click on the folder named `name` does.
    void Open(const QByteArray &name, ListingMode mode = ListingMode::FilesAndDirs)
    {
        const QByteArray path = ChildPath(folders.Shown(), name);
        if (folders.Opened(path)) {
            folders.Show(path, checkList);
            return;
        }
        CheckListModel listed;
        FetchFolderListing(client, log, mode, listed, site, path);
        folders.Listed(path, listed, checkList);
    }
    void Up() { folders.Show(ParentPath(folders.Shown()), checkList); }
    void Tick(const QByteArray &name) { checkList.SetChecked(checkList.FindCaseInsensitive(name), true); }
    QByteArrayList Ticked() const { return checkList.CheckedNames(); }
    // Next on page 4 with an upload; `overwrite` deletes the old robots.txt,
    // else it is moved aside.
    void Publish(bool overwrite = true)
    {
        PublishOptions options;
        options.userName = QString::fromUtf8(User);
        options.upload = true;
        options.overwriteExisting = overwrite;
        robotsTxt = NewRobotsTxt(QString(), folders.Rules(checkList)).bytes;
        PublishRobotsTxt(client, log, robotsTxt, options, directory, random, site);
    }
    QByteArrayList Commands() const { return FtpSteps::ReceivedCommands(server); }

    WorkingDirectory workingDirectory;
    ScriptedFtpServer server;
    FtpClient client;
    ActivityLog log;
    CheckListModel checkList;
    ServerDirectory directory;
    FolderSelection folders;
    QByteArray robotsTxt;  // the file published last
    RandomNumbers random;
    SiteFolder site;
};
