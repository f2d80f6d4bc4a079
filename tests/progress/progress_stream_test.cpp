// The save file's object stream: samples written by earlier installs, the exact
// bytes our writer produces, other well-formed forms of the same record, and
// input that is not well-formed.

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "fuzz/hostile_streams.h"
#include "game/progress/nrbf_reader.h"
#include "game/progress/nrbf_writer.h"
#include "tests/progress/progress_test_support.h"

namespace {

using namespace progress_test;
using vexmark::Grupos;
using vexmark::NivelControl;
using vexmark::ReadNivelControlStream;
using vexmark::WriteNivelControlStream;

// The samples were written under this library name, while the writer uses kSaveLibraryName unless
// told otherwise. Comparisons with whole sample files have to pass it.
constexpr std::string_view kOldLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Checks each sample in two ways: its text form against the stored JSON, and the record itself
// against the one built by the test support.
TEST(ProgressStream, SamplesReadToTheirJson) {
  for (const char* name : {"fresh", "progress", "fresh-posids", "nulls"}) {
    SCOPED_TRACE(name);
    std::string error;
    auto record = ReadNivelControlStream(ReadBytes(kFixtures / (std::string(name) + ".ggg")), &error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(vexmark::FormatRecordJson(*record), ReadText(kFixtures / (std::string(name) + ".json")));
    EXPECT_EQ(*record, FixtureRecord(name));
  }
}

TEST(ProgressStream, FreshRecordIsWrittenByteForByte) {
  // The sample with positive group ids is the layout exactly, under the old library name.
  EXPECT_EQ(WriteNivelControlStream(FreshRecord(1), kOldLibrary), ReadBytes(kFixtures / "fresh-posids.ggg"));
}

TEST(ProgressStream, RecordWithProgressIsWrittenByteForByte) {
  // progress.ggg has the old writer's negative group ids; they sit where fresh.ggg
  // and fresh-posids.ggg differ, so the positive form of progress.ggg takes those
  // bytes from fresh-posids.ggg.
  const auto negative = ReadBytes(kFixtures / "fresh.ggg");
  const auto positive = ReadBytes(kFixtures / "fresh-posids.ggg");
  auto expected = ReadBytes(kFixtures / "progress.ggg");
  // The loop below uses an offset found in the fresh samples to patch progress.ggg. That works
  // only if the files have the same length and layout and differ in values alone.
  ASSERT_EQ(negative.size(), expected.size());
  int patched = 0;
  for (std::size_t i = 0; i < negative.size(); ++i) {
    if (negative[i] != positive[i]) {
      expected[i] = positive[i];
      ++patched;
    }
  }
  // All four bytes of each id differ: a small negative number such as -4 is stored as FC FF FF FF,
  // while 4 is 04 00 00 00. Another count would mean that the fresh samples differ in more than
  // these ids.
  ASSERT_EQ(patched, 12);  // three int32 ids: group 0, group 1 and its metadata id
  EXPECT_EQ(WriteNivelControlStream(FixtureRecord("progress"), kOldLibrary), expected);
}

TEST(ProgressStream, OurLibraryNameAndLayoutStart) {
  const auto bytes = WriteNivelControlStream(FreshRecord(1));
  const auto expectedStart = Nrbf().Header(1).Library(2, vexmark::kSaveLibraryName).b;
  // The three-iterator form of std::equal reads as many bytes from the second range as the first
  // one has, so the output must be shown to be longer first.
  ASSERT_GT(bytes.size(), expectedStart.size());
  EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), bytes.begin()));
  // Record type 11 ends a stream and has no content, so it must be the last byte.
  EXPECT_EQ(bytes.back(), 11);
}

NivelControl Unusual() {
  // Taken as stored: nothing here fits the game, all of it must survive.
  NivelControl r;
  r.totalGrupos = -7;
  r.version = INT32_MIN;
  Grupos a;
  a.totalSecciones = INT32_MAX;
  // Present but empty, which is a different value from the absent arrays of group b. The round
  // trip has to keep the two apart.
  a.totalLogos = std::vector<std::int32_t>{};
  a.aciertoSeccion = std::vector<std::int32_t>{INT32_MIN, -1, INT32_MAX};
  a.secciones.emplace();
  // Adding an element without a value makes an absent section, which the stream stores as a null.
  // The runs of 1, 2, 3 and 300 nulls are separated by real sections so that they cannot merge.
  a.secciones->emplace_back();                             // one null
  a.secciones->push_back(std::vector<bool>{true});
  for (int i = 0; i < 2; ++i) a.secciones->emplace_back();  // two nulls
  a.secciones->push_back(std::vector<bool>{});
  for (int i = 0; i < 3; ++i) a.secciones->emplace_back();  // a short run
  a.secciones->push_back(std::vector<bool>{false, true});
  for (int i = 0; i < 300; ++i) a.secciones->emplace_back();  // a long run
  a.totalDesbloqueos = -3;
  Grupos b;  // every array absent
  Grupos c;
  // 255 is the largest count that fits in one byte, so this run sits on the border between the two
  // forms of null run.
  c.secciones.emplace(255);  // a run of exactly 255
  r.controlGrupos = std::vector<Grupos>{a, b, c};
  return r;
}

TEST(ProgressStream, WriteThenReadRoundTrips) {
  NivelControl empty;
  // The group array exists but has no groups, unlike the default record in the list below, whose
  // array is absent.
  empty.controlGrupos.emplace();
  // Lengths are stored in groups of seven bits, lowest first, with the top bit set when another
  // follows. 300 is 2 * 128 + 44 and becomes AC 02.
  const std::string longName(300, 'n');  // a length prefix of two bytes
  const std::vector<std::pair<NivelControl, std::string_view>> cases = {
      {FreshRecord(1), vexmark::kSaveLibraryName},
      {FixtureRecord("progress"), vexmark::kSaveLibraryName},
      {FixtureRecord("nulls"), vexmark::kSaveLibraryName},
      {Unusual(), longName},
      {NivelControl(), "x"},  // controlGrupos absent
      {empty, ""},
  };
  for (const auto& [record, library] : cases) {
    // Only the start of the text is traced, since the unusual record with its hundreds of nulls
    // would flood a failure message.
    SCOPED_TRACE(vexmark::FormatRecordJson(record).substr(0, 200));
    std::string error;
    auto back = ReadNivelControlStream(WriteNivelControlStream(record, library), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, record);
  }
}

// The round trip would also pass if each null were written singly, so the bytes themselves are
// searched. Type 13 carries its count in one byte and type 14 in an int32.
TEST(ProgressStream, NullRunsUseTheShortRecords) {
  const auto bytes = WriteNivelControlStream(Unusual());
  const auto contains = [&](const std::vector<std::uint8_t>& needle) {
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
  };
  EXPECT_TRUE(contains({13, 3, 9}));                     // a run of 3, then a reference
  // 300 is 0x012C, stored lowest byte first as 2C 01 00 00.
  EXPECT_TRUE(contains({14, 0x2C, 0x01, 0, 0, 15}));     // a run of 300, then the next array
  EXPECT_TRUE(contains({13, 255, 15}));                  // 255 still fits one byte
}

// A small stream of one group with one section, in named pieces that the cases
// below replace, reorder or break.
struct Pieces {
  std::map<std::string, Nrbf> piece;
  // Only pieces named here reach the stream, in this order. Cases can drop a record by removing
  // its name, or move it without touching its content.
  std::vector<std::string> order = {"header", "library", "root", "groups", "group", "jagged", "logos", "aciertos",
                                    "flags", "end"};
  Pieces() {
    piece["header"] = Nrbf().Header(1);
    piece["library"] = Nrbf().Library(2, "L");
    // Object 1 of the class in library 2: a reference to the group array 3, then totalGrupos 1 and
    // version 5. The remaining ids are 4 for the group, 5 for its sections, 6 and 7 for its counts
    // and 8 for the flags.
    piece["root"] = Nrbf().Root(1, 2).Ref(3).I32(1).I32(5);
    // An array of one element. The group record that follows in the default order is that element,
    // written in place, so the two must stay next to each other unless a case puts a reference
    // here.
    piece["groups"] = Nrbf().GroupsArray(3, 1, 2);
    piece["group"] = Nrbf().Group(4, 2).Ref(5).I32(1).Ref(6).Ref(7).I32(1);
    piece["jagged"] = Nrbf().Jagged(5, 1).Ref(8);
    piece["logos"] = Nrbf().Ints(6, {2});
    piece["aciertos"] = Nrbf().Ints(7, {0, 0, 0});
    piece["flags"] = Nrbf().Bools(8, {1, 0});
    piece["end"] = Nrbf().End();
  }
  std::vector<std::uint8_t> Stream() const {
    Nrbf all;
    // at throws for a name without a piece, so a misspelt entry in a case's order fails the test
    // and is not skipped.
    for (const auto& name : order) all.Add(piece.at(name));
    return all.b;
  }
};

// The record that the default pieces describe: version 5, one group, one section with two logos,
// the first of them solved and one unlock. Tests compare with it, so it and Pieces must change
// together.
NivelControl SmallRecord() {
  NivelControl r(5, 1);
  r.IniciarSecciones(0, 1);
  r.IniciarLogosEnSeccion(0, 0, 2);
  (*(*r.controlGrupos)[0].secciones)[0]->at(0) = true;
  (*r.controlGrupos)[0].totalDesbloqueos = 1;
  return r;
}

// Ties the hand-built pieces to the real writer. The tests that alter single pieces rest on this
// starting point being correct.
TEST(ProgressStream, SmallPiecesAreWhatTheWriterWrites) {
  EXPECT_EQ(WriteNivelControlStream(SmallRecord(), "L"), Pieces().Stream());
}

// Each case rewrites some pieces into another form allowed by the format, and the reader must
// still arrive at the same record. Ids, record order and library names may therefore not influence
// the result.
TEST(ProgressStream, OtherFormsOfTheSameRecordRead) {
  const std::vector<std::pair<std::string, std::function<void(Pieces&)>>> cases = {
      {"other ids, negative ids of value types", [](Pieces& p) {
         // Every id is changed together with the references to it. The group's id is negative, as
         // in the samples of the old writer.
         p.piece["header"] = Nrbf().Header(100);
         p.piece["library"] = Nrbf().Library(77, "Another.Library, Version=9.9");
         p.piece["root"] = Nrbf().Root(100, 77).Ref(30).I32(1).I32(5);
         p.piece["groups"] = Nrbf().GroupsArray(30, 1, 77);
         p.piece["group"] = Nrbf().Group(-40, 77).Ref(50).I32(1).Ref(60).Ref(70).I32(1);
         p.piece["jagged"] = Nrbf().Jagged(50, 1).Ref(80);
         p.piece["logos"] = Nrbf().Ints(60, {2});
         p.piece["aciertos"] = Nrbf().Ints(70, {0, 0, 0});
         p.piece["flags"] = Nrbf().Bools(80, {1, 0});
       }},
      {"another order", [](Pieces& p) {
         // Puts some objects before the records that refer to them and others after, so references
         // have to resolve in both directions. The group still follows its array because it is
         // written in place.
         p.order = {"header", "library", "flags", "aciertos", "jagged", "root", "logos", "groups", "group", "end"};
       }},
      {"group outside its array", [](Pieces& p) {
         // The array now holds a reference to object 4, so the group is free to stand earlier as a
         // record of its own.
         p.piece["groups"] = Nrbf().GroupsArray(3, 1, 2).Ref(4);
         p.order = {"header", "library", "root", "group", "jagged", "groups", "logos", "aciertos", "flags", "end"};
       }},
      {"class records without member types", [](Pieces& p) {
         // Type 3 names the members but not their types, so each number has to bring its own: the
         // pair 8, 8 marks a typed value that is an int32. The members are also in reverse order,
         // which requires matching them by name.
         p.piece["root"] = Nrbf().U8(3).I32(1).Str("NivelControl").I32(3).Str("version").Str("totalGrupos");
         p.piece["root"].Str("controlGrupos").I32(2).U8(8).U8(8).I32(5).U8(8).U8(8).I32(1).Ref(3);
       }},
      {"arrays written in place", [](Pieces& p) {
         // The sections and their flags are nested where the references 5 and 8 used to stand, so
         // their separate pieces are left out of the order below.
         p.piece["group"] = Nrbf().Group(4, 2).Add(Nrbf().Jagged(5, 1).Bools(8, {1, 0})).I32(1);
         p.piece["group"].U8(7).I32(6).U8(0).I32(1).I32(1).U8(0).U8(8).I32(2);  // general array of Int32
         p.piece["group"].Ref(7).I32(1);
         p.order = {"header", "library", "root", "groups", "group", "aciertos", "end"};
       }},
      {"a library record before a value", [](Pieces& p) {
         // The library record stands between the array and its only element. It must be taken in
         // without counting as that element.
         p.piece["jagged"] = Nrbf().Jagged(5, 1).Library(9, "Late").Ref(8);
       }},
      {"a system class and an object array", [](Pieces& p) {
         // Type 16 is an array of plain objects, which says nothing about its elements. The reader
         // has to judge them by what they turn out to be.
         p.piece["jagged"] = Nrbf().U8(16).I32(5).I32(1).Ref(8);
         // Type 4 is a class record without a library id, so no library follows the member types.
         p.piece["root"] = Nrbf().U8(4).I32(1).Str("NivelControl").I32(3).Str("controlGrupos").Str("totalGrupos");
         p.piece["root"].Str("version").U8(2).U8(0).U8(0).U8(8).U8(8).Ref(3).I32(1).I32(5);
       }},
      {"an unused extra member and string", [](Pieces& p) {
         // The fourth member does not belong to the record. Its string still has to be read to
         // reach the next piece, and is then dropped.
         p.piece["root"] = Nrbf().U8(5).I32(1).Str("NivelControl").I32(4).Str("controlGrupos").Str("totalGrupos");
         p.piece["root"].Str("version").Str("nota").U8(4).U8(0).U8(0).U8(1).Str("Grupos[]").I32(2).U8(8).U8(8).I32(2);
         p.piece["root"].Ref(3).I32(1).I32(5).U8(6).I32(99).Str("hola");
       }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    Pieces p;
    change(p);
    std::string error;
    auto record = ReadNivelControlStream(p.Stream(), &error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(*record, SmallRecord());
  }
}

// Each case breaks the small stream in one respect and leaves the rest readable, so a refusal can
// be traced to the rule named in the case.
TEST(ProgressStream, MalformedStreamsAreRefused) {
  // Cases that put a null or a string in the group array also erase entry 4 of the order, the
  // group, because its place in the array is taken.
  const std::vector<std::pair<std::string, std::function<void(Pieces&)>>> cases = {
      {"no header", [](Pieces& p) { p.order.erase(p.order.begin()); }},
      {"header of another version", [](Pieces& p) { p.piece["header"] = Nrbf().U8(0).I32(1).I32(-1).I32(2).I32(0); }},
      {"no end record", [](Pieces& p) { p.order.pop_back(); }},
      {"bytes after the end", [](Pieces& p) { p.piece["end"].U8(0); }},
      {"root missing", [](Pieces& p) { p.piece["header"] = Nrbf().Header(42); }},
      {"root id 0", [](Pieces& p) { p.piece["header"] = Nrbf().Header(0); }},
      {"root of another class", [](Pieces& p) { p.piece["root"] = Nrbf().Root(1, 2, "Otra").Ref(3).I32(1).I32(5); }},
      {"root is an array", [](Pieces& p) { p.piece["header"] = Nrbf().Header(6); }},
      {"duplicate id", [](Pieces& p) { p.piece["flags"] = Nrbf().Bools(7, {1, 0}); }},
      {"object id 0", [](Pieces& p) { p.piece["flags"] = Nrbf().Bools(0, {1, 0}); }},
      {"reference to id 0", [](Pieces& p) { p.piece["jagged"] = Nrbf().Jagged(5, 1).Ref(0); }},
      {"unresolved reference", [](Pieces& p) { p.piece["jagged"] = Nrbf().Jagged(5, 1).Ref(9); }},
      {"unresolved unused reference", [](Pieces& p) { p.piece["end"] = Nrbf().U8(16).I32(90).I32(1).Ref(91).End(); }},
      {"cycle", [](Pieces& p) { p.piece["jagged"] = Nrbf().Jagged(5, 1).Ref(5); }},
      {"cycle through the root", [](Pieces& p) { p.piece["groups"] = Nrbf().GroupsArray(3, 1, 2).Ref(1); }},
      {"flags where counts belong", [](Pieces& p) { p.piece["group"] = Nrbf().Group(4, 2).Ref(5).I32(1).Ref(8).Ref(7).I32(1); }},
      {"counts where flags belong", [](Pieces& p) { p.piece["jagged"] = Nrbf().Jagged(5, 1).Ref(6); }},
      {"a string where a group belongs", [](Pieces& p) { p.piece["groups"] = Nrbf().GroupsArray(3, 1, 2).U8(6).I32(4).Str("x"); p.order.erase(p.order.begin() + 4); }},
      {"a null group", [](Pieces& p) { p.piece["groups"] = Nrbf().GroupsArray(3, 1, 2).Null(); p.order.erase(p.order.begin() + 4); }},
      {"a 64-bit count", [](Pieces& p) {
         p.piece["root"] = Nrbf().U8(5).I32(1).Str("NivelControl").I32(3).Str("controlGrupos").Str("totalGrupos");
         // Type 9 is a 64-bit integer, so the count takes eight bytes, here 1 followed by four
         // zero bytes. The value would fit an int32, but the declared type alone has to be
         // refused.
         p.piece["root"].Str("version").U8(4).U8(0).U8(0).Str("Grupos[]").I32(2).U8(9).U8(8).I32(2).Ref(3).I32(1).I32(0).I32(5);
       }},
      {"a member missing", [](Pieces& p) {
         // totalGrupos is missing from the names, the types and the values alike. The stream is
         // consistent in itself, and only the check for required members can refuse it.
         p.piece["root"] = Nrbf().U8(5).I32(1).Str("NivelControl").I32(2).Str("controlGrupos").Str("version");
         p.piece["root"].U8(4).U8(0).Str("Grupos[]").I32(2).U8(8).I32(2).Ref(3).I32(5);
       }},
      {"a member twice", [](Pieces& p) {
         // Both copies of version hold 5, so the name is refused for appearing twice and not
         // because the values disagree.
         p.piece["root"] = Nrbf().U8(5).I32(1).Str("NivelControl").I32(4).Str("controlGrupos").Str("totalGrupos");
         p.piece["root"].Str("version").Str("version").U8(4).U8(0).U8(0).U8(0).Str("Grupos[]").I32(2).U8(8).U8(8).U8(8);
         p.piece["root"].I32(2).Ref(3).I32(1).I32(5).I32(5);
       }},
      {"a boolean of 2", [](Pieces& p) { p.piece["flags"] = Nrbf().Bools(8, {2, 0}); }},
      {"an unknown library", [](Pieces& p) { p.piece["root"] = Nrbf().Root(1, 3).Ref(3).I32(1).I32(5); }},
      {"a library given twice", [](Pieces& p) { p.piece["library"].Library(2, "again"); }},
      {"description of an unknown class", [](Pieces& p) { p.piece["group"] = Nrbf().U8(1).I32(4).I32(99).Ref(5).I32(1).Ref(6).Ref(7).I32(1); }},
      {"an unknown record type", [](Pieces& p) { p.piece["jagged"] = Nrbf().Jagged(5, 1).U8(0x20); }},
      {"a null run longer than its array", [](Pieces& p) { p.piece["jagged"] = Nrbf().Jagged(5, 1).U8(13).U8(2); }},
      {"a null run of 0", [](Pieces& p) { p.piece["jagged"] = Nrbf().Jagged(5, 2).U8(13).U8(0).Ref(8).Null(); }},
      {"a null run in a class", [](Pieces& p) { p.piece["group"] = Nrbf().Group(4, 2).U8(13).U8(3).I32(1).Ref(6).Ref(7).I32(1); }},
      {"a rectangular array", [](Pieces& p) { p.piece["jagged"] = Nrbf().U8(7).I32(5).U8(2).I32(2).I32(1).I32(1).U8(7).U8(1).Ref(8); }},
      {"an array with lower bounds", [](Pieces& p) { p.piece["jagged"] = Nrbf().U8(7).I32(5).U8(3).I32(1).I32(1).I32(0).U8(7).U8(1).Ref(8); }},
      {"a negative length", [](Pieces& p) { p.piece["logos"] = Nrbf().U8(15).I32(6).I32(-1).U8(8); }},
      {"a string length past the end", [](Pieces& p) { p.piece["library"] = Nrbf().U8(12).I32(2).U8(0xFF).U8(0xFF).U8(0x7F).U8('L'); }},
      {"a string length of six groups", [](Pieces& p) { p.piece["library"] = Nrbf().U8(12).I32(2).U8(0x81).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0); }},
      {"a member count past the end", [](Pieces& p) { p.piece["root"] = Nrbf().U8(5).I32(1).Str("NivelControl").I32(0x7FFFFFFF); }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    Pieces p;
    change(p);
    std::string error;
    EXPECT_FALSE(ReadNivelControlStream(p.Stream(), &error));
    // A refusal without a reason would leave the log and the tool with nothing to say, so the text
    // must be filled in for every case.
    EXPECT_FALSE(error.empty());
  }
}

TEST(ProgressStream, HugeDeclaredLengthsAreRefusedBeforeAllocating) {
  // Each declares 2,147,483,591 elements and carries a few bytes. Under the
  // sanitizers an attempt to allocate for them would abort the test.
  constexpr std::int32_t kHuge = 2147483591;
  // The first three would need far more bytes than the stream has left. The two reference arrays
  // end in a null run as long as the array, which needs only five bytes, so comparing with the
  // remaining bytes is not enough for them.
  const std::vector<std::pair<std::string, Nrbf>> arrays = {
      {"int32 array", Nrbf().U8(15).I32(6).I32(kHuge).U8(8).I32(1).I32(2)},
      {"boolean array", Nrbf().U8(15).I32(6).I32(kHuge).U8(1).U8(1)},
      {"general array of Int32", Nrbf().U8(7).I32(6).U8(0).I32(1).I32(kHuge).U8(0).U8(8).I32(1)},
      {"array of references", Nrbf().U8(7).I32(6).U8(1).I32(1).I32(kHuge).U8(7).U8(1).U8(14).I32(kHuge)},
      {"object array", Nrbf().U8(16).I32(6).I32(kHuge).U8(14).I32(kHuge)},
  };
  for (const auto& [name, array] : arrays) {
    SCOPED_TRACE(name);
    Pieces p;
    p.piece["logos"] = array;
    std::string error;
    EXPECT_FALSE(ReadNivelControlStream(p.Stream(), &error));
    EXPECT_FALSE(error.empty());
  }
}

// Sharing is accepted on a small scale by copying the shared group. The hostile shapes then show
// that the reader limits what such copying and other cheap records may cost.
TEST(ProgressStream, AGroupMetTwiceIsCopiedAndSharingCannotMultiplyTheRecord) {
  Pieces p;
  // Two elements now: the group written in place, then a reference back to it.
  p.piece["groups"] = Nrbf().GroupsArray(3, 2, 2);
  p.piece["group"].Ref(4);  // the second element is the first group again
  std::string error;
  auto record = ReadNivelControlStream(p.Stream(), &error);
  ASSERT_TRUE(record) << error;
  NivelControl expected = SmallRecord();
  // totalGrupos stays 1 although there are two groups, since the reader takes the stored number
  // and does not count.
  expected.controlGrupos->push_back(expected.controlGrupos->front());
  EXPECT_EQ(*record, expected);

  // Made to cost far more than their size; why each is refused. (Sizes a reader
  // without the caps would still survive: the memory test has the large ones.)
  const std::vector<std::tuple<std::string, std::size_t, std::string>> hostile = {
      {"many-member-names", 1 << 20, "more members than any record needs"},
      {"many-strings", 1 << 20, "more objects than any record needs"},
      {"shared-groups", 64 << 10, "shared by more references than any record needs"},
  };
  for (const auto& [name, size, why] : hostile) {
    SCOPED_TRACE(name);
    const auto* shape = std::find_if(std::begin(vexmark::hostile::kShapes), std::end(vexmark::hostile::kShapes),
                                     [&](const auto& s) { return s.name == name; });
    // Stops the test if a shape has been renamed in the shared list, because the pointer is used
    // on the next line.
    ASSERT_NE(shape, std::end(vexmark::hostile::kShapes));
    EXPECT_FALSE(ReadNivelControlStream(shape->make(size), &error));
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
  // As many null sections as the reader takes are still a record.
  record = ReadNivelControlStream(vexmark::hostile::LongNullRun(0), &error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record->controlGrupos->at(0).secciones->size(), vexmark::kNrbfMaxReferenceSlots - 64);
}

TEST(ProgressStream, DeepNestingIsRefusedWithoutRecursion) {
  Pieces p;
  Nrbf deep;
  deep.Jagged(5, 1);
  // Each array has one element, which is the next array, giving 100000 levels in about 900 KB. A
  // reader that called itself per level could run out of stack. Ids start at 1000 to keep clear of
  // the small ones in the other pieces.
  for (int i = 0; i < 100000; ++i) deep.U8(16).I32(1000 + i).I32(1);
  // Fills the innermost array, so the nesting is complete and its depth is what remains to object
  // to.
  deep.Null();
  p.piece["jagged"] = deep;
  std::string error;
  EXPECT_FALSE(ReadNivelControlStream(p.Stream(), &error));
  // Checking the reason matters because an object array is not a valid section either and could be
  // refused for that.
  EXPECT_NE(error.find("deep"), std::string::npos) << error;
}

// Starting points for the two tests below, which damage them: three samples of the old writer and
// one stream of ours with null runs of many lengths.
std::vector<std::vector<std::uint8_t>> ValidStreams() {
  return {ReadBytes(kFixtures / "fresh.ggg"), ReadBytes(kFixtures / "progress.ggg"),
          ReadBytes(kFixtures / "nulls.ggg"), WriteNivelControlStream(Unusual())};
}

TEST(ProgressStream, EveryProperPrefixIsRefused) {
  for (const auto& stream : ValidStreams()) {
    // Runs from the empty input to one byte short of the whole stream. The last of these lacks
    // only the end record and must be refused as well.
    for (std::size_t n = 0; n < stream.size(); ++n) {
      std::span<const std::uint8_t> prefix(stream.data(), n);
      // Stops at the first failure, since a prefix that is wrongly accepted is best looked at by
      // its shortest length.
      ASSERT_FALSE(ReadNivelControlStream(prefix)) << "prefix of " << n << " bytes read as a record";
    }
  }
}

TEST(ProgressStream, RandomByteFlipsNeverCrash) {
  // A fixed seed repeats the same damage on each run. The generator's output is set by the C++
  // standard and is reduced with %, so a failure on one platform can be repeated on another.
  std::mt19937 random(20240603);
  int accepted = 0, refused = 0;
  for (const auto& stream : ValidStreams()) {
    for (int round = 0; round < 1500; ++round) {
      auto bytes = stream;
      const int flips = 1 + static_cast<int>(random() % 4);
      // The mask lies between 1 and 255 and is never 0, so each flip really changes its byte. Two
      // flips may still hit the same one.
      for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
      auto record = ReadNivelControlStream(bytes);
      if (!record) {
        ++refused;
        continue;
      }
      ++accepted;
      // Whatever it accepts it can write and read back unchanged.
      auto again = ReadNivelControlStream(WriteNivelControlStream(*record));
      // A damaged stream may still read as a valid record with other values. The writer must be
      // able to store each such record, or the game could load progress that it cannot save.
      ASSERT_TRUE(again);
      ASSERT_EQ(*again, *record);
    }
  }
  // Both outcomes must occur. If all inputs were refused, the write and read check above would
  // never have run.
  EXPECT_GT(refused, 0);
  EXPECT_GT(accepted, 0);  // flips inside flag and count values still read
}

}  // namespace
