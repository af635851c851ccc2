#pragma once
// The five category files opened on the console: 160 questions each, as 214-byte records.

#include "platform/console.h"
#include "records/question_record.h"

namespace bq {

// Opens cat1.dat to cat5.dat as file numbers 1 to 5, in that order.
void openCategoryFiles(Console& console);
// Record recordNumber (from 1) of a category's file; past the end of the file every byte is 0.
QuestionRecord fetchQuestion(Console& console, int category, int recordNumber);

}  // namespace bq
