/*
 * Shows the terms of use held in kTerms, with the program title as the caption. Command1 unloads
 * the window. Menu's Command1 shows it without hiding the menu, so the terms appear over the menu.
 */
#include "workspace/TOS.h"

#include "app/Program.h"

namespace pv {

// One string holding seven numbered sections, with CRLF ending each line and an empty line between
// sections. Each line ends in CRLF like the other text the program writes, for example the keyword
// files that Keywords saves.
const char* const TOS::kTerms =
    "PELLORVANE SEO - TERMS OF USE\r\n"
    "\r\n"
    "Please read these terms before you use this software. By installing or using it you agree "
    "to them. If you do not agree, do not use the software and remove it from your computer.\r\n"
    "\r\n"
    "1. LICENCE\r\n"
    "You may install and use this software on computers that you own or control, for your own "
    "web sites and for web sites that you are allowed to promote. You may make copies for backup. "
    "You may not sell, rent or lend the software, or remove these terms from it.\r\n"
    "\r\n"
    "2. YOUR USE OF THE SOFTWARE\r\n"
    "The software sends search queries to the search engines that you choose, at the pace that "
    "you set. You are responsible for how you use it: keep to the law and to the terms of use of "
    "every search engine and web site that it reaches, and do not use it to harm or overload any "
    "service.\r\n"
    "\r\n"
    "3. YOUR DATA\r\n"
    "Your projects, domain lists, keyword lists and reports are kept in the program's folder on "
    "your computer. The software sends none of them to us. The search engines that you choose "
    "receive the queries that the software sends to them.\r\n"
    "\r\n"
    "4. NO WARRANTY\r\n"
    "The software is provided \"as is\", without warranty of any kind, express or implied, "
    "including fitness for a particular purpose. We do not promise any ranking, position or "
    "number of visitors in any search engine, and search engines may change or block their "
    "services at any time.\r\n"
    "\r\n"
    "5. LIMITATION OF LIABILITY\r\n"
    "To the extent the law allows, we are not liable for any loss of data, profit or business, or "
    "for any indirect or consequential damage, arising from the use of the software or from being "
    "unable to use it. Nothing in these terms limits a liability that the law does not allow to "
    "be limited.\r\n"
    "\r\n"
    "6. END OF THESE TERMS\r\n"
    "These terms apply for as long as you use the software. If you break them, your right to use "
    "the software ends, and you must remove it. Sections 4 and 5 stay in force after that.\r\n"
    "\r\n"
    "7. GENERAL\r\n"
    "If a part of these terms cannot be enforced, the rest stays in force. These terms are the "
    "whole agreement between you and us about the software.\r\n";

// Only the caption is set at load; the terms text comes from the control declared with the class.
TOS::TOS(Program& program) : Form(program.rt, program.module, program.forms, "TOS") {
  Form_Load = [this] { setCaption(m.ProgramTitle); };
  Command1.Click = [this] { Command1_Click(); };
}

void TOS::Command1_Click() {
  // Unload rather than Hide, so closing the terms goes through the form's own unload; this form
  // sets no Form_Unload handler.
  Unload();
}

}  // namespace pv
