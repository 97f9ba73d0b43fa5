import { Alert } from '@/frame/components/Alert';
import type { Notices } from './useNotices';

/** The error and the success of one part of the page; texts arrive translated. */
export function NoticeAlerts({ notices }: { notices: Notices }) {
  return (
    <>
      {notices.error ? <Alert kind="error">{notices.error}</Alert> : null}
      {notices.success ? <Alert kind="success">{notices.success}</Alert> : null}
    </>
  );
}
