// The demo mailbox as it looks when the server starts.
import { Mailbox } from '../mail/mailbox.mjs';
import { bulkLetters } from './mail-bulk.mjs';
import { archivedCases } from './cases.mjs';
import { calendarLetters, spamLetters } from './mail-calendar-spam.mjs';
import { graduationThread } from './mail-graduation.mjs';
import { parentLetters } from './mail-parents.mjs';
import { peopleThreads } from './mail-people.mjs';
import { schoolThreads } from './mail-school.mjs';
import { supplierThreads } from './mail-suppliers.mjs';
import { createClock } from './letters.mjs';
import { ME } from './people.mjs';

// Last year's requests from the shared mailbox, older than the rest of the
// demo mail so that they never crowd the first page of a list.
export const ARCHIVE = { count: 130, fromDay: 96, toDay: 400, seed: 12 };

export function createDemoMailbox(now) {
  const c = createClock(now);
  const letters = [
    ...graduationThread(c),
    ...schoolThreads(c),
    ...supplierThreads(c),
    ...peopleThreads(c),
    ...parentLetters(c),
    ...bulkLetters(c),
    ...calendarLetters(c),
    ...spamLetters(c),
    ...archivedCases(c, ARCHIVE),
  ];
  const mailbox = new Mailbox(ME);
  letters.sort((a, b) => a.received_at - b.received_at).forEach((l) => mailbox.deliver(l));
  return mailbox;
}
