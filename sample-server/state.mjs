// Everything the server holds, built fresh from the demo data at start.
import { demoCalendar, demoTasks } from './demo/agenda.mjs';
import { demoChat } from './demo/chat.mjs';
import { archivedCases, demoHiddenPairs } from './demo/cases.mjs';
import { DEMO_PLAYBOOK, demoContextItems } from './demo/context.mjs';
import { demoJobs } from './demo/jobs.mjs';
import { incomingLetters } from './demo/mail-incoming.mjs';
import { createClock } from './demo/letters.mjs';
import { ARCHIVE, createDemoMailbox } from './demo/mailbox.mjs';
import { ME } from './demo/people.mjs';
import { DAY, MINUTE } from './lib/time.mjs';
import { stableId } from './lib/ids.mjs';
import { Announcements } from './store/announcements.mjs';
import { Calendar } from './store/calendar.mjs';
import { Chat } from './store/chat.mjs';
import { Cases } from './store/cases.mjs';
import { createContextState } from './store/context.mjs';
import { Faults } from './store/faults.mjs';
import { Jobs } from './store/jobs.mjs';
import { Reminders } from './store/reminders.mjs';
import { defaultAccount } from './store/account.mjs';
import { defaultConnection } from './store/caldav.mjs';
import { defaultProviders } from './store/providers.mjs';
import { defaultSettings } from './store/settings.mjs';
import { Tasks } from './store/tasks.mjs';

// How many letters one mail sync brings while the server runs.
const LETTERS_PER_SYNC = 2;
// How many older requests one backfill of the shared mailboxes brings, and
// how far back each backfill reaches.
const CASES_PER_BACKFILL = 24;
const BACKFILL_DAYS = 300;

export function createState(clock) {
  const start = clock();
  const mailbox = createDemoMailbox(start);
  const reminders = new Reminders(clock);
  const tasks = new Tasks(clock, reminders);
  reminders.tasks = tasks;
  const calendar = new Calendar();
  demoTasks(tasks, reminders, start);
  demoCalendar(calendar, start);
  const settings = {
    ...defaultSettings(),
    'profile.context_items': demoContextItems(start),
    'draft.instructions': DEMO_PLAYBOOK,
  };
  const chat = new Chat(clock, settings['ollama.chat_model']);
  demoChat(chat, start);
  const cases = new Cases(mailbox, settings);
  demoHiddenPairs(cases);
  let arrived = 0;
  let backfills = 0;
  // What a finished job changes, and the figure its closing message names.
  const effects = {
    imap_sync: (job) => {
      // The letters were sent shortly before the sync picked them up.
      const letters = incomingLetters(arrived, LETTERS_PER_SYNC, job.finished_at - 2 * MINUTE);
      arrived += letters.length;
      letters.forEach((letter) => mailbox.deliver(letter));
      return letters.length;
    },
    cases_backfill: (job) => {
      const fromDay = ARCHIVE.toDay + backfills * BACKFILL_DAYS;
      const letters = archivedCases(createClock(job.finished_at), {
        count: CASES_PER_BACKFILL,
        fromDay,
        toDay: fromDay + BACKFILL_DAYS,
        seed: ARCHIVE.seed + 1 + backfills,
      });
      backfills += 1;
      letters.forEach((letter) => mailbox.deliver(letter));
      return letters.filter((l) => l.is_case_source).length;
    },
    reply_cases: () => cases.rebuild(),
  };
  const jobs = new Jobs(clock, (job) => effects[job.type]?.(job) ?? null);
  demoJobs(jobs, start);
  return {
    owner: ME,
    mailbox,
    tasks,
    reminders,
    calendar,
    jobs,
    cases,
    faults: new Faults(),
    announcements: new Announcements(mailbox),
    settings,
    chat,
    context: createContextState({ mailbox, jobs, settings, clock }),
    account: defaultAccount(),
    providers: defaultProviders(),
    caldav: defaultConnection(),
    lessons: [
      {
        id: stableId('lesson', 1),
        rule: 'Обращаться к родителям по имени и отчеству, если оно известно.',
        active: true,
        context: 'Ответ на «Пропуск занятий»',
        created_at: start - 9 * DAY,
      },
      {
        id: stableId('lesson', 2),
        rule: 'Не обещать сроки за других сотрудников — писать «уточню и сообщу».',
        active: false,
        context: 'Ответ на «Замена уроков»',
        created_at: start - 20 * DAY,
      },
    ],
    sent: [],
  };
}
