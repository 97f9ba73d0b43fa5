import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './frame/theme/tokens.css';
import './frame/theme/base.css';
import { App } from './frame/App';
import {
  prepareDocument,
  registerServiceWorker,
  untilReachableOrDeadline,
  watchPhoneResume,
} from './frame/startup';

prepareDocument();
registerServiceWorker();
watchPhoneResume();

void untilReachableOrDeadline().then(() => {
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
});
