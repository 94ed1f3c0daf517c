// Character classes and composite patterns shared by the three address scanners. Input is
// one 16-bit unit per character with a zero unit after the text; no class holds that zero.
//
// All units from 0x80 up behave alike, so the scanners read each unit through its class
// (scanner_input.h): the unit itself below 0x80, the one class 0x80 above. The automata stay
// over 129 symbols while the token texts keep the units as they are. Each match reads no
// further than YYLIMIT, which reads as the end of the text.
/*!re2c
  re2c:api:style = free-form;
  re2c:define:YYCTYPE = "unsigned char";
  re2c:define:YYPEEK = "(YYCURSOR < YYLIMIT ? unitClass(*YYCURSOR) : 0)";
  re2c:define:YYSKIP = "++YYCURSOR;";
  re2c:define:YYBACKUP = "YYMARKER = YYCURSOR;";
  re2c:define:YYRESTORE = "YYCURSOR = YYMARKER;";
  re2c:define:YYBACKUPCTX = "YYCTXMARKER = YYCURSOR;";
  re2c:define:YYRESTORECTX = "YYCURSOR = YYCTXMARKER;";
  re2c:yyfill:enable = 0;
  re2c:define:YYGETCONDITION = "condition_";
  re2c:define:YYGETCONDITION:naked = 1;
  re2c:define:YYSETCONDITION = "condition_ = @@;";
  re2c:define:YYSETCONDITION:naked = 1;

  End           = [\x00];
  Any           = [^\x00];
  AtomChar      = [^\x00-\x20"(),./:;<=>@[\\\]\x7f];
  NameChar      = [^\x00-\x1f(),:;<>@\x7f];
  NameStart     = [^\x00-\x20(),:;<>@\x7f];
  DomainCharA   = [^\x00-\x20(),/:;<=>@[\\\]\x7f];
  DomainCharE   = [^\x00-\x20"(),/:;<=>@[\\\]\x7f];
  TailChar      = [^\x00-\x1f(,;@\x7f];
  AngleTailChar = [^\x00-\x1f>@\x7f];
  X400KeyChar   = [-.1234acdginopstuxy];
  X400ValueChar = [^\x00-\x1f/:;<=>@[\\\]\x7f];
  DdaValueChar  = [^\x00-\x1f(,;\x7f];
  AngleDdaValueChar = [^\x00-\x1f>;\x7f];
  NgwChar       = [-0-9A-Z_a-z];
  NgwSpaceChar  = [- 0-9A-Z_a-z];

  QuotedString  = ["] ([^\x00\r"\\] | [\\][\x01-\x7f])+ ["];
  Word          = AtomChar+ | QuotedString;
  Value         = (AtomChar | QuotedString)+;
  Local         = [ \t]+ | " "* NameStart NameChar*;
  Blank         = [ \t] | "\r\n" [ \t];
  SlashFreeValue = [^\x00-\x1f/\x7f]+;
  OrgValue      = [^\x00-\x1f,;@\x7f]+;
  AngleOrgValue = [^\x00-\x1f@\x7f]+;

  NgwLong       = (NgwSpaceChar{2,} | QuotedString) "." NgwChar{2,} ("." NgwChar+)+;
  NgwShort      = (NgwSpaceChar{2,} | QuotedString) "." NgwChar+;
*/
