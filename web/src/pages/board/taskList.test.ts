import { expect, test } from 'vitest';
import { fakeServer } from '@/test/fakeServer';
import { fetchTaskList } from './taskList';

test('rows that are no tasks are counted; an answer that is no list is refused', async () => {
  fakeServer({ '/api/tasks': [{ id: 'a1', title: 'Позвонить' }, { id: 'b2' }, { title: 'x' }, 7] });
  const list = await fetchTaskList();
  expect([list.tasks.map((t) => t.id), list.unreadable]).toEqual([['a1'], 3]);
  fakeServer({ '/api/tasks': { tasks: [] } });
  await expect(fetchTaskList()).rejects.toThrow('Сервер прислал список задач в неожиданном виде');
});
