// Qt's own dialogs speak the program's language: the application object loads Qt's
// translations for it; a locale Qt has none for leaves the ones in place.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>

#include "platform/ui/QtTranslations.h"

namespace qttranslationstest_local {

QString FontDialogTitle() { return QCoreApplication::translate("QFontDialog", "Select Font"); }

TEST(QtTranslationsTest, QtDialogsSpeakTheProgramsLanguage) {
  // Made by the application object already.
  EXPECT_NE(FontDialogTitle(), QStringLiteral("Select Font"));
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Save As"));
  const QString chinese = FontDialogTitle();
  // A locale without translations changes nothing; loading the program's own again is the same.
  EXPECT_FALSE(plat::loadQtTranslations("xx_YY"));
  EXPECT_EQ(FontDialogTitle(), chinese);
  EXPECT_TRUE(plat::loadQtTranslations(plat::kProgramLocale));
  EXPECT_EQ(FontDialogTitle(), chinese);
}

}  // namespace qttranslationstest_local
