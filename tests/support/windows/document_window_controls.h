#pragma once
// The controls of a document window, for tests only: the window keeps them
// to itself and gives its families named operations instead; a test reaches
// a button, the grid or a data control through controls_of(window).
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "forms/document_window.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"

namespace morvantis::forms {

struct DocumentWindowControls {
    explicit DocumentWindowControls(DocumentWindow& w)
        : frame1(w.frame1),
          lbtitle(w.lbtitle),
          Adodc1(w.Adodc1),
          Adodc2(w.Adodc2),
          vsgrid1(w.vsgrid1),
          cmdbrowse(w.cmdbrowse),
          add_record1(w.add_record1),
          uc_save1(w.uc_save1),
          uc_delete1(w.uc_delete1),
          uc_print1(w.uc_print1),
          uc_search1(w.uc_search1),
          uc_exit1(w.uc_exit1),
          uc_option1(w.uc_option1),
          uc_datamodi1(w.uc_datamodi1),
          unlook1(w.unlook1),
          uc_rz1(w.uc_rz1),
          uc_frz1(w.uc_frz1),
          uc_cspz1(w.uc_cspz1),
          Image1(w.Image1),
          Image2(w.Image2),
          Frame2(w.Frame2),
          Frame3(w.Frame3),
          Label2(link(w, "Label2")),
          Label3(link(w, "Label3")),
          Label4(link(w, "Label4")),
          lcaption(w.lcaption) {}

    QFrame* const& frame1;
    QLabel* const& lbtitle;
    ui::DataControl* const& Adodc1;
    ui::DataControl* const& Adodc2;
    ui::Grid* const& vsgrid1;
    QPushButton* const& cmdbrowse;
    ui::PictureButton* const& add_record1;
    ui::PictureButton* const& uc_save1;
    ui::PictureButton* const& uc_delete1;
    ui::PictureButton* const& uc_print1;
    ui::PictureButton* const& uc_search1;
    ui::PictureButton* const& uc_exit1;
    ui::PictureButton* const& uc_option1;
    QPushButton* const& uc_datamodi1;
    QPushButton* const& unlook1;
    QPushButton* const& uc_rz1;
    QPushButton* const& uc_frz1;
    QPushButton* const& uc_cspz1;
    QLabel* const& Image1;
    QLabel* const& Image2;
    QFrame* const& Frame2;
    QFrame* const& Frame3;
    // The links a family added, by name; null when it added none so named.
    QLabel* const Label2;
    QLabel* const Label3;
    QLabel* const Label4;
    QLabel* const& lcaption;

private:
    static QLabel* link(DocumentWindow& w, const char* name) {
        return w.Frame3->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    }
};

inline DocumentWindowControls controls_of(DocumentWindow& window) { return DocumentWindowControls(window); }

}  // namespace morvantis::forms
