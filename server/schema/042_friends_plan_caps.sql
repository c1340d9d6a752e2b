-- A friend's plan is capped: at most friends_plan_items overrides, event
-- days and days-off ranges each, the earliest in the window, so that no
-- account can make its friends' reads (or its own) arbitrarily large.
insert into private.settings (key, value) values ('friends_plan_items', '1000');

create or replace function public.friends_plan(p_from date, p_to date) returns json
language sql stable security definer set search_path = '' as $$
  with days as (select p_from as first_day, least(p_to, p_from + 366) as last_day),
  cap as (select (private.setting('friends_plan_items'))::int as items)
  select coalesce(json_agg(json_build_object(
           'friend_id', s.friend_id,
           'term_start', (select to_char(t.start_date, 'YYYY-MM-DD') from public.schedule_terms t
                           where t.user_id = s.friend_id),
           'term_end', (select to_char(t.end_date, 'YYYY-MM-DD') from public.schedule_terms t
                         where t.user_id = s.friend_id),
           'overrides', coalesce((
             select json_agg(json_build_object(
                      'class_id', o.class_id, 'date', to_char(o.date, 'YYYY-MM-DD'), 'kind', o.kind,
                      'start_time', to_char(o.start_time, 'HH24:MI'), 'end_time', to_char(o.end_time, 'HH24:MI'))
                    order by o.date, o.class_id)
               from (select x.* from public.class_overrides x
                      where x.user_id = s.friend_id and x.date between w.first_day and w.last_day
                      order by x.date, x.class_id limit c.items) o), '[]'::json),
           -- The first event days come from the events that start earliest in the window.
           'events', coalesce((
             select json_agg(json_build_object(
                      'date', to_char(d.day, 'YYYY-MM-DD'),
                      'title', case when s.full_view then d.title else '' end,
                      'start_time', case when d.day = d.date then to_char(d.start_time, 'HH24:MI') else '00:00' end,
                      'end_time', case when d.day = d.date + d.span_days then to_char(d.end_time, 'HH24:MI')
                                       else '23:59' end,
                      'color', case when s.full_view then d.color else 'slate' end)
                    order by d.day, d.start_time)
               from (select g::date as day, e.date, e.span_days, e.title, e.start_time, e.end_time, e.color
                       from (select x.* from public.calendar_events x
                              where x.user_id = s.friend_id and x.status = 'planned'
                                and x.date <= w.last_day and x.date + greatest(x.span_days, 0) >= w.first_day
                              order by greatest(x.date, w.first_day), x.start_time limit c.items) e
                       cross join lateral generate_series(greatest(e.date, w.first_day)::timestamp,
                                                          least(e.date + greatest(e.span_days, 0), w.last_day)::timestamp,
                                                          interval '1 day') g
                      order by 1, e.start_time limit c.items) d), '[]'::json),
           'ranges', coalesce((
             select json_agg(json_build_object(
                      'start_date', to_char(r.start_date, 'YYYY-MM-DD'), 'end_date', to_char(r.end_date, 'YYYY-MM-DD'))
                    order by r.start_date)
               from (select x.* from public.day_off_ranges x
                      where x.user_id = s.friend_id and x.start_date <= w.last_day and x.end_date >= w.first_day
                      order by x.start_date limit c.items) r),
             '[]'::json))
         order by s.friend_id), '[]'::json)
    from public.sharing_friends(public.signed_in_user()) s, days w, cap c
$$;
