#pragma once
// Fewer rules for a folder whose whole content is ticked: one rule for the
// folder ("/images/") in place of one for each entry in it. Offered for the
// opened folders every listed entry of which is ticked, or is such a folder
// itself, and that are not ticked themselves; of nested ones the outermost.
// The folder's rule also blocks what is added to it later, which is why the
// user is asked.

#include "robots/ManagedRules.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

class CheckListModel;
class FolderSelection;

struct FolderRuleOffer {
    QByteArray folder;  // its path from the site folder ("images/private")
    QByteArray rule;  // its rule's path ("/images/private/")
    qsizetype entryRules = 0;  // the ticked entries' rules it stands for, those of the folders in it included
};

// In the order the folders were listed.
QList<FolderRuleOffer> FolderRuleOffers(const FolderSelection &folders, const CheckListModel &checkList);

// `rules` with the rule of each folder in `folderRules` ticked and the rules
// of everything below it unticked, so that the new file holds the folder's
// rule and loses the entries'. A folder's rule that `rules` lacks is added.
ManagedRules WithFolderRules(const ManagedRules &rules, const QByteArrayList &folderRules);
