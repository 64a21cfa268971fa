// A page of the options dialog: where it stands in the dialog's tree, and how it is built, applied
// and cancelled.
#pragma once

#include <QString>

class QWidget;

struct OptionsPagePlace {
    int number;  // the number the dialog is opened on; unique among the pages
    int parent;  // the number of the page it stands under, 0 at the top
    int order;   // its position among the pages under the same parent, smallest first
};

class IOptionsPage {
public:
    virtual ~IOptionsPage() = default;

    virtual QString Caption() const = 0;
    virtual OptionsPagePlace Place() const = 0;
    // The page's widget under the dialog's parent, built when the page is first shown.
    virtual QWidget* Build(QWidget* parent) = 0;
    // Before OK or Apply: whether what the page shows may be stored; false after telling the user.
    virtual bool Validate() { return true; }
    // OK or Apply: the page stores what it shows in the settings.
    virtual void Apply() = 0;
    // Cancel: the page undoes what it applied while it was shown.
    virtual void Cancel() = 0;
    // Whether OK or Apply has anything of this page to write; a page that cannot tell says yes.
    virtual bool HasChanges() const { return true; }
};
