#include <gmock/gmock.h>

#include "fixture.h"

namespace quizpack::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A question row; the right answer is a.
std::string ask(const std::string& question, const std::string& right,
                const std::array<std::string, 3>& wrong, const std::string& ref = "Acts 1:1") {
  auto field = [](const std::string& s) {
    if (s.find_first_of(",\"") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  };
  std::string row = "1," + field(question) + "," + field(right);
  for (const auto& w : wrong) row += "," + field(w);
  return row + ",a," + ref + "\n";
}

struct Case {
  std::string rows, message;
};

class GiveawayTest : public QuizpackTest {
 protected:
  // Without the KJV, so that only the wording is checked.
  Result check(std::vector<std::string> files, bool strict = false) {
    std::filesystem::create_directories("nosword/mods.d");
    std::vector<std::string> args = {"check", "--sword-path", "nosword", "--allow-short"};
    if (strict) args.emplace_back("--strict");
    args.insert(args.end(), files.begin(), files.end());
    return quizpack(args);
  }
  // The give-away warnings of one file of questions.
  std::string warnings(const std::string& rows) {
    write("t.csv", std::string(kHeader) + rows);
    std::string found;
    std::istringstream lines(check({"t.csv"}).err);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(": warning: ") != std::string::npos &&
          line.find(": level: ") == std::string::npos) {
        found += line + "\n";
      }
    }
    return found;
  }
};

TEST_F(GiveawayTest, CatchesEachKind) {
  const std::vector<Case> cases = {
      {ask("How long was heaven shut up in the days of Elias?", "Three years and six months",
           {"Two years", "Seven years", "A year and a day"}),
       "t.csv:2: a: warning: the right answer is 26 characters and the longest other 16: its "
       "length gives it away\n"},
      {ask("In the cave, what did David cut off from Saul?", "The skirt of Saul's robe",
           {"The lock of his hair", "His spear", "His crown"}),
       "t.csv:2: question: warning: shares \"saul\" with its right answer, \"The skirt of Saul's "
       "robe\", and no word with another answer\n"},
      // Rome in Romans: a word and its forms are one word.
      {ask("Paul's epistle to the Romans greets the saints in which city?", "Rome",
           {"Corinth", "Athens", "Ephesus"}),
       "t.csv:2: question: warning: holds its own right answer, \"Rome\"\n"},
      {ask("Who was chosen by lot to take the place of Judas?", "Matthias",
           {"Silas", "Stephen", "Barnabas"}, "Acts 1:26") +
           ask("Who was put forward with Matthias to take the place of Judas?", "Barsabas",
               {"Silas", "Stephen", "Barnabas"}, "Acts 1:23"),
       "t.csv:3: question: warning: holds \"Matthias\", the right answer of t.csv:2, and tells "
       "of the same: one gives the other away\n"},
      // Told apart by the words and numbers alone: 40 is forty.
      {ask("How long did Jesus fast in the wilderness?", "40 days", {"Seven days", "A week", "3"},
           "Matt. 4:2") +
           ask("How many days did Jesus fast, as Matthew tells?", "Forty days",
               {"Twelve days", "Ten days", "Three days"}, "Matt. 4:1-2"),
       "t.csv:3: question: warning: asks what t.csv:2 asks, from the same verses (Matthew "
       "4:1-2)\n"},
      // The question names its own number, in digits, words or as an ordinal.
      {ask("Daniel's beast like a leopard, with four wings, had how many heads?", "4",
           {"6", "10", "2"}, "Daniel 7:6"),
       "t.csv:2: question: warning: names \"four\", the number of its right answer, \"4\"\n"},
      {ask("On the seventh day, how many times did Israel compass Jericho?", "7", {"1", "3", "12"},
           "Joshua 6:15"),
       "t.csv:2: question: warning: names \"seventh\", the number of its right answer, \"7\"\n"},
      {ask("How many were the days of Noah after the flood: 350 years?", "Three hundred and fifty",
           {"Three hundred and ten", "Four hundred and five", "Nine hundred and ten"},
           "Genesis 9:28"),
       "t.csv:2: question: warning: names \"350\", the number of its right answer, \"Three "
       "hundred and fifty\"\n"},
      // The right answer alone in its form.
      {ask("When Moses asked God's name, what did God answer?", "I AM THAT I AM",
           {"The Holy One", "The Most High", "The Mighty One"}, "Exodus 3:14"),
       "t.csv:2: a: warning: the right answer is the only one in capitals: its form gives it "
       "away\n"},
      {ask("\"The fool hath said in his heart, There is no...\"", "God", {"hope", "law", "judge"},
           "Psalm 14:1"),
       "t.csv:2: a: warning: the right answer is the only one capitalised: its form gives it "
       "away\n"},
      {ask("When Jehudi had read the leaves, with what was the roll cut?", "The penknife",
           {"A sword", "A razor", "Shears"}, "Jer. 36:23"),
       "t.csv:2: a: warning: the right answer is the only one with \"the\": its form gives it "
       "away\n"},
      {ask("Which tribes built a great altar by Jordan?", "Reuben, Gad, half Manasseh",
           {"Judah and Benjamin", "Ephraim and Dan", "Levi and Simeon"}, "Joshua 22:10"),
       "t.csv:2: a: warning: the right answer lists 3 things, more than any other (joined by "
       "\"and\" or a comma): its form gives it away\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(warnings(c.rows), c.message) << c.rows;
}

TEST_F(GiveawayTest, CatchesAWrongAnswerOrAWordThatIsAnothersAnswer) {
  const std::vector<Case> cases = {
      // A wrong answer that is another's right answer: in the same chapter, or in the same
      // book saying more of it (the orator, as the other question asks).
      {ask("Who was chosen by lot to take the place of Judas?", "Matthias",
           {"Silas", "Barsabas", "Barnabas"}, "Acts 1:26") +
           ask("Who was surnamed Justus?", "Joseph called Barsabas",
               {"Simeon called Niger", "Lucius of Cyrene", "Nicolas of Antioch"}, "Acts 1:23"),
       "t.csv:2: c: warning: offers \"Barsabas\", and \"Joseph called Barsabas\" is the right "
       "answer of t.csv:3 from the same chapter: one gives the other away\n"},
      {ask("Whom did Paul call \"thou whited wall\"?", "Ananias",
           {"Tertullus the orator", "Claudius Lysias", "Felix"}, "Acts 23:2-3") +
           ask("Which orator came down to inform against Paul?", "Tertullus",
               {"Trophimus", "Tertius", "Tychicus"}, "Acts 24:1"),
       "t.csv:2: b: warning: offers \"Tertullus the orator\", and \"Tertullus\" is the right "
       "answer of t.csv:3 from the same story: one gives the other away\n"},
      // "Agrippa and Bernice" pairs the name with the king of the other question.
      {ask("Which husband and wife kept back part of the price?", "Ananias and Sapphira",
           {"Felix and Drusilla", "Aquila and Priscilla", "Agrippa and Bernice"}, "Acts 5:1-2") +
           ask("Who came with the king to Caesarea to salute the governor?", "Bernice",
               {"Herodias", "Drusilla", "Candace"}, "Acts 25:13"),
       "t.csv:2: d: warning: offers \"Agrippa and Bernice\", and \"Bernice\" is the right "
       "answer of t.csv:3 from the same story: one gives the other away\n"},
      // A question naming a word of another's right answer, another category's too.
      {ask("Demetrius, who made shrines for Diana, was what by trade?", "A silversmith",
           {"A tentmaker", "A goldsmith", "A potter"}, "Acts 19:24") +
           ask("For two hours the crowd cried, \"Great is\" whom?", "Diana of the Ephesians",
               {"Jupiter of the Greeks", "Caesar of Rome", "Baal of the Sidonians"}, "Acts 19:34"),
       "t.csv:2: question: warning: names \"diana\" of \"Diana of the Ephesians\", the right "
       "answer of t.csv:3 from the same chapter: one gives the other away\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(warnings(c.rows), c.message) << c.rows;
}

TEST_F(GiveawayTest, LeavesAloneWhatGivesNothingAway) {
  const std::vector<std::string> cases = {
      // Half as long again, but only by three characters.
      ask("Who went up with Paul?", "Barnabas", {"Silas", "Titus", "Luke"}),
      // The words of every question ("what", "thy"), short words and a name all the answers
      // share.
      ask("What did Pilate ask Jesus?", "What is truth",
          {"Art thou a king", "Whence art thou", "Who art thou"}),
      ask("Which commandment promises that thy days may be long?", "Honour thy father and mother",
          {"Remember the sabbath and rest", "Thou shalt not steal", "Thou shalt not kill"}),
      ask("Which king spared Agag?", "King Saul", {"King David", "King Ahab", "King Asa"}),
      // Either or: both names stand in the question.
      ask("Was it Moses or Aaron who held up the rod?", "Moses", {"Aaron", "Joshua", "Hur"}),
      // A number in the question that is not the right answer's, or that names a chapter.
      ask("How many elders sat round the throne in Revelation 4?", "Four and twenty",
          {"Six and twenty", "Threescore", "Seventy"}),
      ask("How many beasts were round about the throne in Revelation 4?", "Four",
          {"Seven", "Twelve", "Three"}, "Rev. 4:6"),
      // A wrong answer that is another's right answer from another story, or the name alone
      // in another chapter.
      ask("Whose ass spoke to him?", "Balaam", {"Balak", "Gideon", "Abraham"}, "Numbers 22:28") +
          ask("Which king of Moab strove against Israel, as Jephthah recalled?", "Balak",
              {"Eglon", "Sihon", "Og"}, "Judges 11:25"),
      ask("Whose ass spoke to him?", "Balaam", {"Balak", "Gideon", "Abraham"}, "Numbers 22:28") +
          ask("Who took Balaam up into the high places of Baal?", "Balak", {"Eglon", "Sihon", "Og"},
              "Numbers 23:7"),
      // Forms the others share: "the" twice, a pair beside a pair.
      ask("What did Noah build?", "The ark", {"The tower", "A tent", "Altar"}),
      ask("Who sang praises at midnight?", "Paul and Silas", {"Peter and John", "Paul", "Mark"}),
      // A name the bank keeps using, in other stories, gives no story away.
      ask("Who led Israel out of Egypt?", "Moses", {"Aaron", "Joshua", "Caleb"}, "Exodus 12:51") +
          ask("What did Moses see burning?", "A bush", {"A tree", "A tent", "A hill"},
              "Exodus 3:2") +
          ask("Where did Moses die?", "In Moab", {"In Egypt", "In Canaan", "At Sinai"},
              "Deut. 34:5") +
          ask("Whose rod became a serpent before Moses?", "Aaron's",
              {"Pharaoh's", "Joshua's", "Hur's"}, "Exodus 7:10"),
      // The same verse, another fact.
      ask("At whose feet was Paul brought up in Jerusalem?", "Gamaliel",
          {"Annas", "Caiaphas", "Nicodemus"}, "Acts 22:3") +
          ask("Paul was born in Tarsus, a city in which land?", "Cilicia",
              {"Galatia", "Asia", "Syria"}, "Acts 22:3"),
  };
  for (const auto& rows : cases) EXPECT_EQ(warnings(rows), "") << rows;
}

TEST_F(GiveawayTest, NamesBothFilesAndFailsUnderStrict) {
  write("t.csv", std::string(kHeader) + ask("Who was stoned as he called upon God?", "Stephen",
                                            {"Philip", "Matthias", "James"}, "Acts 7:59"));
  write("u.csv", std::string(kHeader) +
                     ask("At whose feet did the witnesses lay their clothes when Stephen was "
                         "stoned?",
                         "Saul", {"Gamaliel", "Peter", "Barnabas"}, "Acts 7:58"));
  Result r = check({"t.csv", "u.csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("u.csv:2: question: warning: holds \"Stephen\", the right answer "
                               "of t.csv:2,"));
  r = check({"t.csv", "u.csv"}, true);
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("u.csv:2: question: holds \"Stephen\""));
  EXPECT_THAT(r.err, Not(HasSubstr("question: warning")));
}

}  // namespace
}  // namespace quizpack::test
